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

 private:
  std::array<std::uint64_t, 0x10000 / 64> bits_{};
  bool kanjiPlain_ = true;
};

// The one table, made the first time it is asked.
const PlainCodePoints& PlainCodePointTable();

}  // namespace trinoke
