#include "core/text_search.h"

#include <algorithm>
#include <vector>

#include "core/characters_back.h"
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

// The codes of the needle's characters, read as the text's are: a CR LF is
// the two bytes, a lead byte before a line break stands alone.
std::vector<unsigned> CodesOf(std::string_view needle, bool ignoreCase) {
  LineIndex lines;
  lines.Assign(needle);
  std::vector<unsigned> codes;
  for (std::size_t line = 0; line < lines.Count(); ++line) {
    const std::size_t end = lines.End(line);
    for (std::size_t at = lines.Start(line); at < end;) {
      const std::size_t length = CharacterLength(needle, at, end);
      codes.push_back(Folded(CharacterCode(needle, at, length), ignoreCase));
      at += length;
    }
    if (end < needle.size()) {
      codes.push_back('\r');
      codes.push_back('\n');
    }
  }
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

class Matcher {
 public:
  explicit Matcher(std::vector<unsigned> pattern) : pattern_(std::move(pattern)), table_(FailureTable(pattern_)) {}
  // One more character; true when the whole pattern has just matched.
  bool Feed(unsigned code) {
    while (matched_ > 0 && code != pattern_[matched_]) matched_ = table_[matched_ - 1];
    if (code == pattern_[matched_]) ++matched_;
    if (matched_ < pattern_.size()) return false;
    matched_ = table_[matched_ - 1];
    return true;
  }

 private:
  std::vector<unsigned> pattern_;
  std::vector<std::size_t> table_;
  std::size_t matched_ = 0;
};

std::optional<TextRange> Forward(std::string_view text, const LineIndex& lines, std::size_t from, std::size_t to,
                                 std::vector<unsigned> codes, std::size_t length, bool ignoreCase) {
  Matcher matcher(std::move(codes));
  std::size_t line = lines.LineOf(from);
  std::size_t at = from;
  while (at < to) {
    const std::size_t end = lines.End(line);
    while (at < std::min(end, to)) {
      const std::size_t size = CharacterLength(text, at, end);
      const bool found = matcher.Feed(Folded(CharacterCode(text, at, size), ignoreCase));
      at += size;
      if (found) return TextRange{at - length, at};
    }
    // The CR LF, byte by byte.
    while (at < to && at < end + 2 && line + 1 < lines.Count()) {
      const bool found = matcher.Feed(static_cast<unsigned char>(text[at]));
      ++at;
      if (found) return TextRange{at - length, at};
    }
    ++line;
  }
  return std::nullopt;
}

std::optional<TextRange> Backward(std::string_view text, const LineIndex& lines, std::size_t from, std::size_t to,
                                  std::vector<unsigned> codes, std::size_t length, bool ignoreCase) {
  std::reverse(codes.begin(), codes.end());
  Matcher matcher(std::move(codes));
  std::size_t at = to;
  std::size_t line = lines.LineOf(to);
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
    while (!back.AtLineStart() && back.At() > from) {
      const std::size_t before = back.At();
      const std::size_t character = back.Previous();
      const unsigned code = CharacterCode(text, character, before - character);
      if (matcher.Feed(Folded(code, ignoreCase))) return TextRange{character, character + length};
    }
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
  std::vector<unsigned> codes = CodesOf(needle, ignoreCase);
  return backward ? Backward(text, lines, from, to, std::move(codes), needle.size(), ignoreCase)
                  : Forward(text, lines, from, to, std::move(codes), needle.size(), ignoreCase);
}

}  // namespace trinoke
