#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/line_index.h"
#include "core/text_navigation.h"

namespace trinoke {

// Finds the characters of `needle` (code page 932) in [from, to) of `text`
// (whose lines `lines` indexes; from starts a character): the first place
// reading forward, or the last reading backward, where they stand character
// for character, so a match never begins on the second byte of a
// double-byte character. With ignoreCase, Latin letters match in either
// case, half and full width kept apart. Reads the text once, in the
// direction asked (Knuth-Morris-Pratt over characters), keeps nothing of it
// but the needle's table, and stops at the first match.
std::optional<TextRange> FindCharacters(std::string_view text, const LineIndex& lines, std::size_t from, std::size_t to,
                                        std::string_view needle, bool backward, bool ignoreCase);

}  // namespace trinoke
