#include "core/utf8_plain_words.h"

#include <algorithm>
#include <array>

#include "core/text_navigation.h"
#include "core/utf8_plain_code_points.h"

namespace trinoke {
namespace {

constexpr std::uint8_t kPlainCode = 0x80;
// A plain code point the rules read on from: ASCII but blanks and control
// bytes, and the letters of ASCII words. Any unit before it ends there.
constexpr std::uint8_t kRulesReadOn = 0x40;
constexpr std::uint8_t kKindBits = 0x0f;

// A byte a code point of the Basic Multilingual Plane: its kind, and
// kPlainCode when it is plain (IsPlainCodePoint), with kRulesReadOn where
// the stretch ends at the latest.
class PlainWordCodes {
 public:
  PlainWordCodes() {
    for (char32_t code = 0; code < 0x10000; ++code) {
      const CharacterKind kind = KindOfCodePoint(code);
      const bool plain = IsPlainCodePoint(code);
      const bool readOn = kind == CharacterKind::AsciiWord || (code < 0x80 && kind != CharacterKind::Blank);
      codes_[code] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(kind) | (plain ? kPlainCode : 0) |
                                               (readOn ? kRulesReadOn : 0));
    }
  }
  std::uint8_t Of(char32_t code) const { return codes_[code]; }

 private:
  std::array<std::uint8_t, 0x10000> codes_{};
};

const PlainWordCodes& PlainWordTable() {
  static const PlainWordCodes codes;
  return codes;
}

// A word of ASCII letters, digits and '_' is read here when it is no
// longer than this, far from a piece of kLongestWord characters and from
// the 16 KB cells of long ASCII words.
constexpr std::size_t kShortAsciiWord = 256;

bool IsAsciiWordByte(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '_';
}

// The end of the short ASCII word at `at` when a blank or a tab follows it
// before limit; `at` when there is none.
std::size_t ShortAsciiWordEnd(const unsigned char* bytes, std::size_t at, std::size_t limit) {
  std::size_t end = at;
  const std::size_t most = std::min(limit, at + kShortAsciiWord);
  while (end < most && IsAsciiWordByte(bytes[end])) ++end;
  if (end == at || end >= limit || (bytes[end] != ' ' && bytes[end] != '\t')) return at;
  return end;
}

}  // namespace

PlainWords SkipPlainWords(std::string_view text, std::size_t at, std::size_t limit) {
  const PlainWordCodes& table = PlainWordTable();
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  PlainWords run{at, 0};
  // The unit at run.last: its first run's kind and length, and the blanks
  // after it.
  bool inUnit = false;
  auto head = CharacterKind::Blank;
  std::size_t headLength = 0;
  bool inBlanks = false;
  std::size_t blanks = 0;
  for (std::size_t next = at; next < limit;) {
    const ShortCodePoint code = ShortCodePointAt(bytes, next, limit);
    if (code.length == 0) break;
    const std::uint8_t entry = table.Of(code.value);
    if ((entry & kPlainCode) == 0) break;
    if ((entry & kRulesReadOn) != 0) {
      // A unit of another kind starts here. A short word of ASCII letters,
      // digits and '_' before a blank is a token of those alone (a link, an
      // address, a number with its marks or a word with an apostrophe needs
      // a mark in it): a unit of its own, and its blanks after it. Any
      // other the rules read.
      if (inUnit) ++run.before;
      run.last = next;
      const std::size_t wordEnd = ShortAsciiWordEnd(bytes, next, limit);
      if (wordEnd == next) break;
      inUnit = true;
      head = CharacterKind::AsciiWord;
      headLength = wordEnd - next;
      inBlanks = false;
      blanks = 0;
      next = wordEnd;
      continue;
    }
    const auto kind = static_cast<CharacterKind>(entry & kKindBits);
    bool goesOn = false;
    if (!inUnit) {
      goesOn = false;
    } else if (inBlanks) {
      goesOn = kind == CharacterKind::Blank && blanks < kLongestWord;
    } else if (head == CharacterKind::Blank) {
      goesOn = kind == CharacterKind::Blank && headLength < kLongestWord;
    } else if (kind == CharacterKind::Blank) {
      goesOn = true;
      inBlanks = true;
    } else {
      goesOn = head != CharacterKind::Punctuation && kind == head && headLength < kLongestWord;
    }
    if (goesOn) {
      ++(inBlanks ? blanks : headLength);
    } else {
      if (inUnit) ++run.before;
      run.last = next;
      inUnit = true;
      head = kind;
      headLength = 1;
      inBlanks = false;
      blanks = 0;
    }
    next += code.length;
  }
  return run;
}

}  // namespace trinoke
