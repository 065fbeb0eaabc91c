#pragma once

#include <cstdint>

namespace trinoke {

// How the bytes the text view holds stand for their characters, which
// decides how the core's walkers read them. Shift-JIS days are held as
// their own bytes in code page 932, a character a byte or a lead byte and
// its partner; UTF-8 and UTF-16 days as UTF-8, where a character is what a
// user takes for one: a grapheme cluster (core/grapheme_clusters.h).
enum class TextEncoding : std::uint8_t { kShiftJis, kUtf8 };

}  // namespace trinoke
