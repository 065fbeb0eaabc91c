#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text_wrap.h"

namespace trinoke::test {

// The display lines of one text line, cut one after the other from its
// start the way the view cuts them.
std::vector<std::string> DisplayLines(std::string_view line, int maxWidth, CharacterWidths& widths);

}  // namespace trinoke::test
