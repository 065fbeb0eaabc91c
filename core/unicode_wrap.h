#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "core/text_wrap.h"

namespace trinoke {

// DisplayLineEnd and PlaceCharacters over UTF-8 text: grapheme clusters as
// the characters, the breaks of core/unicode_line_breaks.h.
std::size_t Utf8DisplayLineEnd(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                               CharacterWidths& widths);
// The same read by the rules alone, without the quicker reading of rows of
// ASCII words (core/ascii_rows.h): what that reading is held to.
std::size_t Utf8DisplayLineEndByTheRules(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                                         CharacterWidths& widths);
void PlaceUtf8Characters(std::string_view text, std::size_t from, std::size_t to, CharacterWidths& widths,
                         std::vector<PlacedCharacter>& placed, int maxX);

}  // namespace trinoke
