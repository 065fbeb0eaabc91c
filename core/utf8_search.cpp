#include "core/utf8_search.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/byte_find.h"
#include "core/byte_pair_scan.h"
#include "core/utf8_reading_units.h"

namespace trinoke {
namespace {

unsigned char FoldedByte(char byte, bool ignoreCase) {
  const auto value = static_cast<unsigned char>(byte);
  return ignoreCase && value >= 'A' && value <= 'Z' ? static_cast<unsigned char>(value + ('a' - 'A')) : value;
}

bool IsAsciiLetter(unsigned char byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'); }

// How often a byte stands in a diary's UTF-8 text, roughly: a search looks
// first for two of its needle's bytes least likely to be found. Any byte
// will do, a trail byte as well as a lead (a match is read whole after):
// the second byte of a kana or kanji says more of it than its first, which
// its thousands share.
constexpr int ByteCommonnessOf(unsigned char byte) {
  constexpr char kLetters[] = "etaoinsrhldcumfpgwybvkxjqz";
  if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte - 'A' + 'a');
  for (int i = 0; kLetters[i] != '\0'; ++i)
    if (kLetters[i] == static_cast<char>(byte)) return 250 - 4 * i;
  if (byte == ' ' || byte == 0xe3) return 255;  // blanks; the lead of kana and Japanese punctuation
  if (byte == '\r' || byte == '\n' || (byte >= 0xe4 && byte <= 0xe9)) return 240;  // and of most kanji
  if ((byte >= '0' && byte <= '9') || byte == '.' || byte == ',' || byte == 0xef) return 180;
  if (byte >= 0x80 && byte <= 0xbf) return 140;  // one of 64 trail bytes
  return 60;
}

// Read once a byte of the needle, which may be a megabyte long.
int ByteCommonness(char byte) {
  static constexpr auto kTable = [] {
    std::array<std::uint8_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value)
      table[value] = static_cast<std::uint8_t>(ByteCommonnessOf(static_cast<unsigned char>(value)));
    return table;
  }();
  return kTable[static_cast<unsigned char>(byte)];
}

// The two bytes of a needle of at least two that a match is looked for by,
// each in either case when the case is ignored.
BytePair RarestBytePairOf(std::string_view needle, bool ignoreCase) {
  std::size_t rarest = 0;
  for (std::size_t i = 1; i < needle.size(); ++i)
    if (ByteCommonness(needle[i]) < ByteCommonness(needle[rarest])) rarest = i;
  std::size_t next = rarest == 0 ? 1 : 0;
  for (std::size_t i = 0; i < needle.size(); ++i)
    if (i != rarest && ByteCommonness(needle[i]) < ByteCommonness(needle[next])) next = i;
  const auto bothCases = [ignoreCase](char byte, unsigned char(&bytes)[2]) {
    bytes[0] = bytes[1] = static_cast<unsigned char>(byte);
    if (ignoreCase && IsAsciiLetter(bytes[0])) bytes[1] = static_cast<unsigned char>(bytes[0] ^ 0x20);
  };
  BytePair pair;
  pair.offset = std::min(rarest, next);
  pair.distance = std::max(rarest, next) - pair.offset;
  bothCases(needle[pair.offset], pair.first);
  bothCases(needle[pair.offset + pair.distance], pair.second);
  pair.secondIsRarer = rarest > next;
  return pair;
}

// Knuth-Morris-Pratt over the bytes, folded when the case is ignored: each
// byte of the text is read once and looked at no more than twice over.
class FoldedNeedle {
 public:
  FoldedNeedle(std::string_view needle, bool ignoreCase)
      : ignoreCase_(ignoreCase),
        border_(needle.size()),
        pair_(needle.size() > 1 ? RarestBytePairOf(needle, ignoreCase) : BytePair{}) {
    folded_.reserve(needle.size());
    for (const char byte : needle) folded_.push_back(static_cast<char>(FoldedByte(byte, ignoreCase)));
    // border_[i]: the longest proper border of the needle's first i + 1 bytes.
    for (std::size_t i = 1, k = 0; i < folded_.size(); ++i) {
      while (k > 0 && folded_[i] != folded_[k]) k = border_[k - 1];
      if (folded_[i] == folded_[k]) ++k;
      border_[i] = k;
    }
  }

  std::size_t Size() const { return folded_.size(); }

  // The starts of the matches that lie in [from, to), in order, handed to
  // accept until it takes one: that start, or to when it takes none.
  template <typename Accept>
  std::size_t Scan(std::string_view text, std::size_t from, std::size_t to, Accept accept) const {
    const std::size_t size = folded_.size();
    // A needle whose last byte is nowhere in the range is found nowhere:
    // one look at the byte scan's speed before any byte is matched.
    if (size > 1 && to - from >= size &&
        FirstBytes(text, to, static_cast<unsigned char>(folded_.back()), ignoreCase_).NextFrom(from + size - 1) >= to)
      return to;
    if (to - from < size) return to;
    FirstBytes first(text, to, static_cast<unsigned char>(folded_[0]), ignoreCase_);
    std::size_t matched = 0;
    for (std::size_t i = from; i < to;) {
      if (matched == 0) {
        // No match is under way: the next can start no sooner than where
        // the needle's two rarest bytes next stand at their distance.
        if (size > 1) {
          i = i > to - size ? kNoPair : NextPairStart(text, i, to - size, pair_);
          if (i == kNoPair) break;
        } else {
          i = first.NextFrom(i);
          if (i >= to) break;
        }
      }
      const char byte = static_cast<char>(FoldedByte(text[i], ignoreCase_));
      while (matched > 0 && byte != folded_[matched]) matched = border_[matched - 1];
      if (byte == folded_[matched]) ++matched;
      ++i;
      if (matched == size) {
        if (accept(i - size)) return i - size;
        matched = border_[size - 1];
      }
    }
    return to;
  }

 private:
  // Where the needle's first byte is next, in either case when the case is
  // ignored: one scan for either of the two (core/byte_find), from where it
  // is asked on, so each byte is read by it at most once.
  class FirstBytes {
   public:
    FirstBytes(std::string_view text, std::size_t to, unsigned char first, bool ignoreCase)
        : text_(text),
          to_(to),
          one_(static_cast<char>(first)),
          other_(static_cast<char>(ignoreCase && IsAsciiLetter(first) ? first ^ 0x20 : first)) {}

    std::size_t NextFrom(std::size_t at) const {
      if (at >= to_) return to_;
      const char* const found = FindEitherByte(text_.data() + at, text_.data() + to_, one_, other_);
      return found == nullptr ? to_ : static_cast<std::size_t>(found - text_.data());
    }

   private:
    std::string_view text_;
    std::size_t to_;
    char one_;
    char other_;
  };

  bool ignoreCase_;
  std::string folded_;
  std::vector<std::size_t> border_;
  BytePair pair_;
};

// A backward search reads the range in parts from its end, each part twice
// the last, and takes the last whole match of the first part that has one.
constexpr std::size_t kFirstPartSearchedBack = std::size_t{1} << 16;

}  // namespace

std::optional<TextRange> FindUtf8(std::string_view text, const LineIndex& lines, std::size_t from, std::size_t to,
                                  std::string_view needle, bool backward, bool ignoreCase) {
  to = std::min(to, text.size());
  if (needle.empty() || from > to || to - from < needle.size()) return std::nullopt;
  const FoldedNeedle searched(needle, ignoreCase);
  const std::size_t size = searched.Size();
  if (!backward) {
    // A match that cuts a character or a cluster at either end is passed
    // over; its starts and its ends each come in order.
    Utf8CharacterStarts starts(text, lines);
    Utf8CharacterStarts ends(text, lines);
    const std::size_t start =
        searched.Scan(text, from, to, [&](std::size_t at) { return starts.StartsAt(at) && ends.StartsAt(at + size); });
    if (start == to) return std::nullopt;
    return TextRange{start, start + size};
  }
  std::size_t partEnd = to - size + 1;  // the matches of this part start before it
  for (std::size_t part = std::max(kFirstPartSearchedBack, size);; part *= 2) {
    const std::size_t partStart = partEnd - from > part ? partEnd - part : from;
    Utf8CharacterStarts starts(text, lines);
    Utf8CharacterStarts ends(text, lines);
    std::optional<std::size_t> last;
    searched.Scan(text, partStart, partEnd + size - 1, [&](std::size_t at) {
      if (starts.StartsAt(at) && ends.StartsAt(at + size)) last = at;
      return false;
    });
    if (last) return TextRange{*last, *last + size};
    if (partStart == from) return std::nullopt;
    partEnd = partStart;
  }
}

}  // namespace trinoke
