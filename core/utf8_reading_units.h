#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/line_index.h"
#include "core/reading_units.h"

namespace trinoke {

// The characters and words a screen reader steps through a UTF-8 day by:
// the grapheme clusters and the words of Ctrl+arrows, as the text view
// shows and walks them, and each CR LF a unit of its own. The rules start
// afresh at each line, so a unit is found from the start of its line.
// Paragraphs are the lines, as in any text.
std::size_t Utf8UnitStart(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t offset);
std::size_t Utf8UnitEnd(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start);
// From a unit start by magnitude units forward or back, stopping at the
// ends of the text; steps tells how many it went. A move back reads each
// line it passes once.
std::size_t Utf8MoveByUnits(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start,
                            bool forward, std::uint64_t magnitude, std::uint64_t& steps);

}  // namespace trinoke
