/*
 * Fills the bitmap from the rules first, then reads it back to derive both range flags, so the
 * loops must keep this order.
 */
#include "core/plain_code_point_table.h"

#include "core/utf8_plain_code_points.h"

namespace trinoke {

PlainCodePoints::PlainCodePoints() {
  for (char32_t code = 0; code < 0x10000; ++code)
    if (IsPlainCodePoint(code)) bits_[code / 64] |= std::uint64_t{1} << (code % 64);
  for (char32_t code = 0x4000; code < 0xA000; ++code) kanjiPlain_ = kanjiPlain_ && Holds(code);
  // U+3099 is a named exception, so its bit must be clear.
  for (char32_t code = 0x3000; code < 0x4000; ++code)
    kanaRowByRule_ = kanaRowByRule_ && Holds(code) != IsKanaRowException(code);
}

const PlainCodePoints& PlainCodePointTable() {
  static const PlainCodePoints plain;
  return plain;
}

}  // namespace trinoke
