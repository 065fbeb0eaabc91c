#pragma once

#include "core/unicode_tables.h"

namespace trinoke {

// Whether a character takes the room of two Latin letters in text set in a
// Japanese font: East Asian Width W or F (UAX #11), and the ambiguous ones
// (○ ※ ■, Greek and Cyrillic) when the font is an East Asian one, as the
// Japanese fonts draw them.
inline bool IsWide(char32_t codePoint, bool ambiguousIsWide) {
  const unicode::EastAsianWidth width = unicode::PropertiesOf(codePoint).width;
  return width == unicode::EastAsianWidth::kW || width == unicode::EastAsianWidth::kF ||
         (ambiguousIsWide && width == unicode::EastAsianWidth::kA);
}

}  // namespace trinoke
