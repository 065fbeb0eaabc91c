#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/text_encoding.h"

namespace trinoke {

// What makes a word for double-click and Ctrl+arrows: an ASCII token
// (core/ascii_words.h: a word with its '.', ',' and apostrophes, a number,
// a link or an e-mail address), a run of characters of one kind, or a
// single punctuation mark.
enum class CharacterKind : std::uint8_t {
  Blank,                  // blanks, tabs, control bytes and the full-width blank
  AsciiWord,              // ASCII letters, digits and '_'
  Kanji,                  // with 々, 〆, 〇 and 仝
  Hiragana,               // with ゝ and ゞ
  Katakana,               // with ー, ヽ and ヾ
  FullWidthAlphanumeric,  // full-width Latin letters and digits, Greek and Cyrillic
  HalfWidthKatakana,      // ｦ to ﾟ, with ｰ
  Punctuation,            // everything else, one character a word
};

// The kind of a character: a byte, or lead * 256 + trail (CharacterCode).
CharacterKind KindOf(unsigned code);
// The kind of a code point of UTF-8 text: the same kinds by Unicode's
// blocks (the letters of other scripts than Latin count as full-width
// alphanumerics, emoji and symbols as punctuation).
CharacterKind KindOfCodePoint(char32_t codePoint);

// Whether a character of kind `next` after one of kind `before` starts a
// word: it is no blank and does not go on the run before it (a run goes on
// while the kind stays the same; punctuation marks are words of one
// character each). Where Ctrl+Left stops, and the screen readers' words.
bool StartsWord(CharacterKind before, CharacterKind next);

// A word ends this many characters from where it is looked for at the
// latest: a line without blanks may be megabytes of one run.
inline constexpr std::size_t kLongestWord = 4096;

struct TextRange {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const TextRange&) const = default;
};

// The functions below look at one text line of `text`, which ends at
// lineEnd (before its line break). Shift-JIS can only be read forward, so
// each starts at `boundary`: a place known to start a character, at or
// before offset in the same text line (the line's start, or the start of a
// display line a few rows up). They never read before boundary nor at or
// past lineEnd, and cost what lies between boundary and offset plus at
// most kLongestWord characters after offset. An offset inside a
// double-byte character counts as that character's start. In UTF-8 text
// (encoding) a character is a grapheme cluster.

// The word a double-click at offset selects: the token or run of the
// character at offset, reaching back no further than boundary and at most
// kLongestWord characters either way, with the blanks after it when it is
// an ASCII token. Empty at lineEnd. A boundary inside an ASCII token sees
// only the part after it.
TextRange WordAt(std::string_view text, std::size_t boundary, std::size_t lineEnd, std::size_t offset,
                 TextEncoding encoding = TextEncoding::kShiftJis);

// Where Ctrl+Right goes: past the word at offset, then past the blanks
// after it; inside a link, past the next run of '/' in it (a handful of
// stops in an address, not one at each mark); lineEnd at the end of the
// line.
std::size_t NextWordStart(std::string_view text, std::size_t boundary, std::size_t lineEnd, std::size_t offset,
                          TextEncoding encoding = TextEncoding::kShiftJis);

// Where Ctrl+Left goes: back over the blanks before offset, then to the
// start of the word before them, or of the part of a link after its last
// '/' before offset; boundary when no word starts between boundary and
// offset.
std::size_t PreviousWordStart(std::string_view text, std::size_t boundary, std::size_t lineEnd, std::size_t offset,
                              TextEncoding encoding = TextEncoding::kShiftJis);

}  // namespace trinoke
