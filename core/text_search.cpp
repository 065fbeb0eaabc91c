#include "core/text_search.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/byte_pair_scan.h"
#include "core/characters_back.h"
#include "core/shift_jis.h"
#include "core/text_wrap.h"

namespace trinoke {
namespace {

// A character's code for comparing; letters folded to capitals on request.
unsigned Folded(unsigned code, bool ignoreCase) {
  if (!ignoreCase) return code;
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  if (code >= 0x8281 && code <= 0x829A) return code - 0x8281 + 0x8260;  // ａ-ｚ to Ａ-Ｚ
  return code;
}

// A character of the needle: its code for comparing, where it starts and
// its first byte.
struct NeedleCharacter {
  unsigned code;
  std::size_t offset;
  unsigned char first;
};

// The characters of the needle, read as the text's are: a CR LF is the two
// bytes, a lead byte before a line break stands alone.
std::vector<NeedleCharacter> CharactersOf(std::string_view needle, bool ignoreCase) {
  LineIndex lines;
  lines.Assign(needle);
  std::vector<NeedleCharacter> characters;
  characters.reserve(needle.size());
  for (std::size_t line = 0; line < lines.Count(); ++line) {
    const std::size_t end = lines.End(line);
    for (std::size_t at = lines.Start(line); at < end;) {
      const std::size_t length = CharacterLength(needle, at, end);
      characters.push_back(
          {Folded(CharacterCode(needle, at, length), ignoreCase), at, static_cast<unsigned char>(needle[at])});
      at += length;
    }
    if (end < needle.size()) {
      characters.push_back({'\r', end, '\r'});
      characters.push_back({'\n', end + 1, '\n'});
    }
  }
  return characters;
}

// How often a byte starts a character of a diary, roughly: the search looks
// first for the two of the needle's characters least likely to be found.
constexpr int CommonnessOf(unsigned char byte) {
  constexpr char kLetters[] = "etaoinsrhldcumfpgwybvkxjqz";
  if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte - 'A' + 'a');
  for (int i = 0; kLetters[i] != '\0'; ++i)
    if (kLetters[i] == static_cast<char>(byte)) return 250 - 4 * i;
  if (byte == ' ' || byte == 0x82) return 255;  // blanks; hiragana and full-width letters
  if (byte == 0x81 || byte == '\r' || byte == '\n') return 240;
  if (byte == 0x83 || (byte >= '0' && byte <= '9') || byte == '.' || byte == ',') return 180;
  if (byte >= 0x88 && byte <= 0x9F) return 120;  // the first level of kanji
  if (IsShiftJisLeadByte(byte)) return 80;
  return 60;
}

// As a table: a needle of a megabyte asks it of each of its characters.
constexpr std::array<unsigned char, 256> kCommonness = [] {
  std::array<unsigned char, 256> table{};
  for (std::size_t byte = 0; byte < table.size(); ++byte)
    table.at(byte) = static_cast<unsigned char>(CommonnessOf(static_cast<unsigned char>(byte)));
  return table;
}();

int Commonness(unsigned char byte) { return kCommonness[byte]; }

// A character's first byte in the text: in either case for a Latin letter
// when case is ignored (a full-width letter's lead byte is the same in
// both).
void FirstBytes(unsigned char byte, bool ignoreCase, unsigned char (&bytes)[2]) {
  bytes[0] = bytes[1] = byte;
  if (!ignoreCase) return;
  if (byte >= 'a' && byte <= 'z') bytes[1] = static_cast<unsigned char>(byte - 'a' + 'A');
  if (byte >= 'A' && byte <= 'Z') bytes[1] = static_cast<unsigned char>(byte - 'A' + 'a');
}

// The two characters of the needle a match is looked for by; a needle of
// one character is looked for by it alone.
BytePair PairOf(const std::vector<NeedleCharacter>& characters, bool ignoreCase) {
  std::size_t rarest = 0;
  for (std::size_t i = 1; i < characters.size(); ++i)
    if (Commonness(characters[i].first) < Commonness(characters[rarest].first)) rarest = i;
  std::size_t next = rarest;
  for (std::size_t i = 0; i < characters.size(); ++i)
    if (i != rarest && (next == rarest || Commonness(characters[i].first) < Commonness(characters[next].first)))
      next = i;
  const NeedleCharacter& one = characters[std::min(rarest, next)];
  const NeedleCharacter& two = characters[std::max(rarest, next)];
  BytePair pair;
  pair.offset = one.offset;
  pair.distance = two.offset - one.offset;
  FirstBytes(one.first, ignoreCase, pair.first);
  FirstBytes(two.first, ignoreCase, pair.second);
  pair.secondIsRarer = rarest > next;
  return pair;
}

std::vector<unsigned> CodesOf(const std::vector<NeedleCharacter>& characters) {
  std::vector<unsigned> codes;
  codes.reserve(characters.size());
  for (const NeedleCharacter& character : characters) codes.push_back(character.code);
  return codes;
}

// Knuth-Morris-Pratt: for each prefix of the pattern, the longest proper
// prefix that is also its suffix.
std::vector<std::size_t> FailureTable(const std::vector<unsigned>& pattern) {
  std::vector<std::size_t> table(pattern.size(), 0);
  std::size_t matched = 0;
  for (std::size_t i = 1; i < pattern.size(); ++i) {
    while (matched > 0 && pattern[i] != pattern[matched]) matched = table[matched - 1];
    if (pattern[i] == pattern[matched]) ++matched;
    table[i] = matched;
  }
  return table;
}

// The needle's characters matched one by one. The pattern and its table
// are made when the first character is fed: a search whose pair stands
// nowhere never makes them (for a needle of a megabyte, megabytes).
class Matcher {
 public:
  Matcher(const std::vector<NeedleCharacter>& characters, bool reversed)
      : characters_(characters), reversed_(reversed) {}
  // Nothing of the pattern matched: a match can only start with the next
  // character.
  bool Idle() const { return matched_ == 0; }
  // One more character; true when the whole pattern has just matched.
  bool Feed(unsigned code) {
    if (pattern_.empty()) {
      pattern_ = CodesOf(characters_);
      if (reversed_) std::reverse(pattern_.begin(), pattern_.end());
      table_ = FailureTable(pattern_);
    }
    while (matched_ > 0 && code != pattern_[matched_]) matched_ = table_[matched_ - 1];
    if (code == pattern_[matched_]) ++matched_;
    if (matched_ < pattern_.size()) return false;
    matched_ = table_[matched_ - 1];
    return true;
  }

 private:
  const std::vector<NeedleCharacter>& characters_;
  bool reversed_;
  std::vector<unsigned> pattern_;
  std::vector<std::size_t> table_;
  std::size_t matched_ = 0;
};

bool IsLead(std::string_view text, std::size_t offset) {
  return IsShiftJisLeadByte(static_cast<unsigned char>(text[offset]));
}

// A jump back that is read no further than this many lead bytes before the
// place: beyond, the search reads on character by character.
inline constexpr std::size_t kLongestLookBack = 64;

// Reading forward from a character start known, at, to the start of the
// character that holds offset: back over the lead bytes before offset, no
// further than at; from there the characters pair them up.
std::size_t CharacterStartFrom(std::string_view text, std::size_t at, std::size_t offset) {
  std::size_t run = offset;
  while (run > at && IsLead(text, run - 1)) --run;
  return (offset - run) % 2 == 0 ? offset : offset - 1;
}

std::optional<TextRange> Forward(std::string_view text, const LineIndex& lines, std::size_t from, std::size_t to,
                                 const std::vector<NeedleCharacter>& characters, std::size_t length, bool ignoreCase) {
  Matcher matcher(characters, false);
  const BytePair pair = PairOf(characters, ignoreCase);
  const std::size_t last = to - length;  // where the last match may start
  std::size_t line = lines.LineOf(from);
  std::size_t end = lines.End(line);
  std::size_t at = from;
  while (at < to) {
    if (matcher.Idle()) {
      // On to the first place where the pair stands: no match starts
      // before it.
      if (at > last) return std::nullopt;
      const std::size_t next = NextPairStart(text, at, last, pair);
      if (next == kNoPair) return std::nullopt;
      if (next > at) {
        at = CharacterStartFrom(text, at, next);
        if (line + 1 < lines.Count() && at >= lines.Start(line + 1)) {
          line = lines.LineOf(at);
          end = lines.End(line);
        }
      }
    }
    unsigned code = 0;
    if (at < end) {
      const std::size_t size = CharacterLength(text, at, end);
      code = Folded(CharacterCode(text, at, size), ignoreCase);
      at += size;
    } else if (line + 1 < lines.Count()) {
      // The CR LF, byte by byte.
      code = static_cast<unsigned char>(text[at]);
      ++at;
      if (at >= lines.Start(line + 1)) end = lines.End(++line);
    } else {
      break;
    }
    if (matcher.Feed(code)) return TextRange{at - length, at};
  }
  return std::nullopt;
}

// Reading backward, where the characters stand around offset, as far as a
// look back of at most kLongestLookBack bytes (and no further than from, a
// character start) tells: the first character boundary at or after offset,
// or nothing.
std::optional<std::size_t> BoundaryFrom(std::string_view text, std::size_t from, std::size_t offset) {
  std::size_t run = offset;
  while (run > from && IsLead(text, run - 1)) {
    if (offset - run >= kLongestLookBack) return std::nullopt;
    --run;
  }
  // A lead byte before a CR LF stands alone; another pairs with the byte
  // at offset.
  const bool lineBreak = offset + 1 < text.size() && text[offset] == '\r' && text[offset + 1] == '\n';
  return (offset - run) % 2 == 0 || lineBreak ? offset : offset + 1;
}

std::optional<TextRange> Backward(std::string_view text, const LineIndex& lines, std::size_t from, std::size_t to,
                                  const std::vector<NeedleCharacter>& characters, std::size_t length, bool ignoreCase) {
  Matcher matcher(characters, true);
  const BytePair pair = PairOf(characters, ignoreCase);
  std::size_t at = to;
  std::size_t line = lines.LineOf(to);
  std::size_t readOn = kNoPair;  // no jump while the search is at or above this
  while (at > from) {
    const std::size_t start = lines.Start(line);
    const std::size_t end = lines.End(line);
    if (at > end) {
      // Inside or after this line's CR LF: its bytes, the last first.
      --at;
      if (matcher.Feed(static_cast<unsigned char>(text[at]))) return TextRange{at, at + length};
      continue;
    }
    CharactersBack back(text, start, at);
    bool jumped = false;
    while (!back.AtLineStart() && back.At() > from) {
      const std::size_t here = back.At();
      if (matcher.Idle() && here < readOn) {
        // Down to the last place where the pair stands: no match ends
        // after it.
        if (here < from + length) return std::nullopt;
        const std::size_t found = PreviousPairStart(text, from, here - length, pair);
        if (found == kNoPair) return std::nullopt;
        const std::optional<std::size_t> boundary = BoundaryFrom(text, from, found + length);
        if (!boundary) {
          readOn = found + length;
        } else if (*boundary < here) {
          if (*boundary > start && *boundary <= end) {
            back = CharactersBack(text, start, *boundary);
            continue;
          }
          at = *boundary;
          line = lines.LineOf(at);
          jumped = true;
          break;
        }
      }
      const std::size_t before = back.At();
      const std::size_t character = back.Previous();
      const unsigned code = CharacterCode(text, character, before - character);
      if (matcher.Feed(Folded(code, ignoreCase))) return TextRange{character, character + length};
    }
    if (jumped) continue;
    at = back.At();
    if (line == 0) break;
    --line;
  }
  return std::nullopt;
}

}  // namespace

std::optional<TextRange> FindCharacters(std::string_view text, const LineIndex& lines, std::size_t from, std::size_t to,
                                        std::string_view needle, bool backward, bool ignoreCase) {
  to = std::min(to, text.size());
  if (needle.empty() || from >= to || needle.size() > to - from) return std::nullopt;
  const std::vector<NeedleCharacter> characters = CharactersOf(needle, ignoreCase);
  return backward ? Backward(text, lines, from, to, characters, needle.size(), ignoreCase)
                  : Forward(text, lines, from, to, characters, needle.size(), ignoreCase);
}

}  // namespace trinoke
