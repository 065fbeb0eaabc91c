#pragma once

#include <array>
#include <cstdint>

namespace trinoke {

// One bit a code point of the Basic Multilingual Plane: whether it is plain
// (IsPlainCodePoint, core/utf8_plain_code_points.h), asked with one load
// where the properties' tables take several. Code points beyond it are
// left to the rules.
class PlainCodePoints {
 public:
  PlainCodePoints();
  bool Holds(char32_t code) const { return (bits_[code / 64] >> (code % 64) & 1) != 0; }
  // Whether every code point of the leads E4 to E9 (U+4000 to U+9FFF, the
  // kanji) is plain: then a kanji needs no look in the bitmap.
  bool KanjiPlain() const { return kanjiPlain_; }
  // Whether the code points of the lead E3 (U+3000 to U+3FFF: Japanese
  // punctuation, kana, enclosed signs) that are not plain are just those
  // IsKanaRowException names: then a vector of bytes tells them apart.
  bool KanaRowByRule() const { return kanaRowByRule_; }

 private:
  std::array<std::uint64_t, 0x10000 / 64> bits_{};
  bool kanjiPlain_ = true;
  bool kanaRowByRule_ = true;
};

// The code points of U+3000 to U+3FFF that are not plain: the ideographic
// tone marks and the kana voicing marks (Extend, which join the character
// before them), and the wavy dash, the part alternation mark and the
// circled secret and congratulation (Extended_Pictographic, which an emoji
// sequence may join). Held to the properties' tables when the table is made.
constexpr bool IsKanaRowException(char32_t code) {
  return (code >= 0x302A && code <= 0x3030) || code == 0x303D || code == 0x3099 || code == 0x309A || code == 0x3297 ||
         code == 0x3299;
}

// The one table, made the first time it is asked.
const PlainCodePoints& PlainCodePointTable();

}  // namespace trinoke
