#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/text_wrap.h"

namespace trinoke {

// DisplayLineEnd and PlaceCharacters over UTF-8 text: grapheme clusters as
// the characters, the breaks of core/unicode_line_breaks.h. The row's end
// is read by the rules alone here; DisplayLineEnd tries the quicker reading
// of rows of ASCII words (core/ascii_rows.h) first, which is held to this.
std::size_t Utf8DisplayLineEndByTheRules(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                                         CharacterWidths& widths);
void PlaceUtf8Characters(std::string_view text, std::size_t from, std::size_t to, CharacterWidths& widths,
                         std::vector<PlacedCharacter>& placed, int maxX);

}  // namespace trinoke
