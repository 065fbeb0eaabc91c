/*
 * Cuts a text line into rows, starting each DisplayLineEnd search where the row before ended.
 */
#include "tests/core/display_lines.h"

namespace trinoke::test {

std::vector<std::string> DisplayLines(std::string_view line, int maxWidth, CharacterWidths& widths) {
  std::vector<std::string> rows;
  std::size_t from = 0;
  // Runs at least once, so an empty line gives one empty row.
  do {
    const std::size_t end = DisplayLineEnd(line, from, line.size(), maxWidth, widths);
    rows.emplace_back(line.substr(from, end - from));
    from = end;
  } while (from < line.size());
  return rows;
}

}  // namespace trinoke::test
