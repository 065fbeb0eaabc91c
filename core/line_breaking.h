#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/shift_jis.h"

namespace trinoke {

// What a character means for breaking a line into display lines, the rules
// of Japanese typesetting (kinsoku) as a word processor applies them:
// Japanese text may break between any two characters but not before a
// closing bracket, a small kana or a full stop, nor after an opening
// bracket; Latin text breaks after its blanks, and inside a token after
// the characters of a path or a query. A unit after its number (％ ℃ °)
// never starts a line, and a currency sign before its amount (￥ ＄ ￡)
// never ends one.
namespace line_break {

using Properties = std::uint16_t;
constexpr Properties kBlank = 1 << 0;          // hangs past the edge; a break may follow a run of them
constexpr Properties kJapanese = 1 << 1;       // kanji, kana, full-width forms: a break on either side
constexpr Properties kLetterOrDigit = 1 << 2;  // ASCII
constexpr Properties kBreakAfter = 1 << 3;     // / - ? & = inside an ASCII token
constexpr Properties kNoStart = 1 << 4;        // never starts a display line
constexpr Properties kNoEnd = 1 << 5;          // never ends a display line
constexpr Properties kPair = 1 << 6;           // … ‥ ―: never parted from the same one beside it
// ASCII closing and opening punctuation stay with Japanese beside them, but
// keep the Latin rules among Latin text and blanks.
constexpr Properties kClosingAscii = 1 << 7;
constexpr Properties kOpeningAscii = 1 << 8;
// A Shift-JIS lead byte: with the byte after it, one double-byte character.
constexpr Properties kLeadByte = 1 << 9;
// Stays with the character after it, unless blanks come between (a sign
// before its amount: UAX #14's class PR).
constexpr Properties kPrefix = 1 << 10;

namespace detail {

constexpr std::array<Properties, 256> SingleByteTable() {
  std::array<Properties, 256> table{};
  for (unsigned byte = 0; byte <= 0x20; ++byte) table[byte] = kBlank;
  table[0x7F] = kBlank;
  for (unsigned byte = '0'; byte <= '9'; ++byte) table[byte] = kLetterOrDigit;
  for (unsigned byte = 'A'; byte <= 'Z'; ++byte) table[byte] = kLetterOrDigit;
  for (unsigned byte = 'a'; byte <= 'z'; ++byte) table[byte] = kLetterOrDigit;
  for (const char c : {'/', '-', '?', '&', '='}) table[static_cast<unsigned char>(c)] |= kBreakAfter;
  for (const char c : {')', ']', '}', ',', '.', ':', ';', '!', '?'})
    table[static_cast<unsigned char>(c)] |= kClosingAscii;
  for (const char c : {'(', '[', '{'}) table[static_cast<unsigned char>(c)] |= kOpeningAscii;
  // The postfix and prefix marks of UAX #14 (PO, PR) among the single
  // bytes; 0x5C shows as ¥ in the Japanese fonts.
  table['%'] |= kNoStart;
  for (const char c : {'$', '+', '\\'}) table[static_cast<unsigned char>(c)] |= kPrefix;
  // Half-width katakana and their punctuation: ｡｣､･, the small ｧ-ｯ, ｰ and
  // the sound marks ﾞﾟ, which belong to the kana before them, never start
  // a display line; ｢ never ends one.
  for (unsigned byte = 0xA1; byte <= 0xDF; ++byte) table[byte] = kJapanese;
  for (unsigned byte : {0xA1u, 0xA3u, 0xA4u, 0xA5u, 0xB0u, 0xDEu, 0xDFu}) table[byte] |= kNoStart;
  for (unsigned byte = 0xA7; byte <= 0xAF; ++byte) table[byte] |= kNoStart;
  table[0xA2] |= kNoEnd;
  for (unsigned byte = 0; byte <= 0xFF; ++byte)
    if (IsShiftJisLeadByte(static_cast<unsigned char>(byte))) table[byte] |= kLeadByte;
  return table;
}

// The double-byte codes with rules of their own all have the lead bytes
// 0x81 (punctuation and brackets), 0x82 (hiragana) and 0x83 (katakana).
constexpr std::array<std::array<Properties, 256>, 3> SymbolTable() {
  std::array<std::array<Properties, 256>, 3> table{};
  for (auto& row : table) row.fill(kJapanese);
  constexpr unsigned kNoStartCodes[] = {
      0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148, 0x8149,  // 、。，．・：；？！
      0x8152, 0x8153, 0x8154, 0x8155, 0x8158, 0x815B,                          // ヽヾゝゞ々ー
      0x8166, 0x8168, 0x816A, 0x816C, 0x816E, 0x8170, 0x8172, 0x8174,          // ’”）〕］｝〉》
      0x8176, 0x8178, 0x817A,                                                  // 」』】
      0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5,  // ぁぃぅぇぉっゃゅょ
      0x82EC,                                                                  // ゎ
      0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387,  // ァィゥェォッャュョ
      0x838E, 0x8395, 0x8396,                                                  // ヮヵヶ
      0x818B, 0x818C, 0x818D, 0x818E, 0x8191, 0x8193, 0x81F1,                  // °′″℃￠％‰
  };
  constexpr unsigned kNoEndCodes[] = {
      0x8165, 0x8167, 0x8169, 0x816B, 0x816D, 0x816F, 0x8171, 0x8173,  // ‘“（〔［｛〈《
      0x8175, 0x8177, 0x8179,                                          // 「『【
  };
  constexpr unsigned kPrefixCodes[] = {0x817D, 0x818F, 0x8190, 0x8192};  // ±￥＄￡
  for (const unsigned code : kNoStartCodes) table[(code >> 8) - 0x81][code & 0xFF] |= kNoStart;
  for (const unsigned code : kNoEndCodes) table[(code >> 8) - 0x81][code & 0xFF] |= kNoEnd;
  for (const unsigned code : kPrefixCodes) table[(code >> 8) - 0x81][code & 0xFF] |= kPrefix;
  table[0][0x63] |= kPair;  // …
  table[0][0x64] |= kPair;  // ‥
  table[0][0x5C] |= kPair;  // ―, the two-em dash ―― when doubled
  return table;
}

inline constexpr std::array<Properties, 256> kSingleByte = SingleByteTable();
inline constexpr std::array<std::array<Properties, 256>, 3> kSymbols = SymbolTable();

}  // namespace detail

// The properties of a single byte, and whether it is a lead byte.
constexpr Properties OfByte(unsigned char byte) { return detail::kSingleByte[byte]; }

// The properties of a double-byte character, code lead * 256 + trail.
constexpr Properties OfDoubleByte(unsigned code) {
  const unsigned lead = code >> 8;
  if (lead >= 0x81 && lead <= 0x83) return detail::kSymbols[lead - 0x81][code & 0xFF];
  if (code == 0x8782 || code == 0xFA59) return kJapanese | kPrefix;  // № in its two places
  return kJapanese;
}

// What a break between two characters depends on: the character before
// it, the one before that (for the token rules), and the last character
// before it that is no blank (what a display line ending in blanks shows
// last).
struct Context {
  Properties beforePrevious = 0;
  Properties previous = 0;
  unsigned previousCode = 0;
  Properties lastInk = 0;
};

// Whether a display line may end between the character before (context)
// and the one of `next` properties and code.
constexpr bool Allowed(const Context& before, Properties next, unsigned nextCode) {
  // Most pairs are two plain characters: Japanese beside anything breaks,
  // two ASCII letters do not.
  constexpr Properties kSpecial =
      kBlank | kNoStart | kNoEnd | kPair | kBreakAfter | kClosingAscii | kOpeningAscii | kPrefix;
  if (((before.previous | next) & kSpecial) == 0) return ((before.previous | next) & kJapanese) != 0;
  if ((next & kBlank) != 0) return false;  // a blank stays with the row before it
  if ((next & kNoStart) != 0) return false;
  if ((before.previous & kBlank) != 0) return (before.lastInk & kNoEnd) == 0;
  if ((before.previous & (kNoEnd | kPrefix)) != 0) return false;
  if ((before.previous & kPair) != 0 && before.previousCode == nextCode) return false;
  if ((next & kJapanese) != 0) return (before.previous & kOpeningAscii) == 0;
  if ((before.previous & kJapanese) != 0) return (next & kClosingAscii) == 0;
  // Inside an ASCII token: after / - ? & = between letters or digits.
  return (before.previous & kBreakAfter) != 0 && (before.beforePrevious & kLetterOrDigit) != 0 &&
         (next & kLetterOrDigit) != 0;
}

}  // namespace line_break
}  // namespace trinoke
