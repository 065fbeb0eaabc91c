#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/line_index.h"
#include "core/text_navigation.h"

namespace trinoke {

// Finds `needle` (UTF-8) in [from, to) of a UTF-8 `text` whose lines `lines`
// indexes: the first place reading forward, or the last reading backward,
// where it stands whole clusters for whole clusters, so a match never cuts
// a character or splits a cluster (e + U+0301 is not found by "e"). With
// ignoreCase, ASCII letters match in either case.
std::optional<TextRange> FindUtf8(std::string_view text, const LineIndex& lines, std::size_t from, std::size_t to,
                                  std::string_view needle, bool backward, bool ignoreCase);

}  // namespace trinoke
