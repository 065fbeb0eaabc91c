#include "core/utf8_reading_units.h"

#include <algorithm>
#include <vector>

#include "core/text_navigation.h"
#include "core/utf8_characters.h"

namespace trinoke {
namespace {

struct LineSpan {
  std::size_t start;
  // Just before the line's CR LF, or the end of the text.
  std::size_t end;
};

LineSpan LineHolding(const LineIndex& lines, std::size_t offset) {
  const std::size_t line = lines.LineOf(offset);
  return {lines.Start(line), lines.End(line)};
}

// The next unit start after a unit start inside the line.
std::size_t StepInLine(std::string_view text, LineSpan line, ReadingUnit unit, std::size_t at) {
  const std::size_t next = unit == ReadingUnit::Character
                               ? at + ClusterLength(text, at, line.end)
                               : NextWordStart(text, line.start, line.end, at, TextEncoding::kUtf8);
  return std::clamp(next, at + 1, line.end);
}

}  // namespace

std::size_t Utf8UnitStart(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t offset) {
  if (unit == ReadingUnit::Paragraph) return UnitStart(text, lines, unit, offset);
  if (offset >= text.size()) return text.size();
  const LineSpan line = LineHolding(lines, offset);
  if (offset >= line.end) return line.end;  // the CR LF
  std::size_t at = line.start;
  for (;;) {
    const std::size_t next = StepInLine(text, line, unit, at);
    if (next > offset) return at;
    at = next;
  }
}

std::size_t Utf8UnitEnd(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start) {
  if (unit == ReadingUnit::Paragraph) return UnitEnd(text, lines, unit, start);
  if (start >= text.size()) return text.size();
  const LineSpan line = LineHolding(lines, start);
  if (start >= line.end) return std::min(line.end + 2, text.size());
  return StepInLine(text, line, unit, start);
}

std::size_t Utf8MoveByUnits(std::string_view text, const LineIndex& lines, ReadingUnit unit, std::size_t start,
                            bool forward, std::uint64_t magnitude, std::uint64_t& steps) {
  std::size_t at = std::min(start, text.size());
  steps = 0;
  if (forward) {
    while (steps < magnitude && at < text.size()) {
      at = Utf8UnitEnd(text, lines, unit, at);
      ++steps;
    }
    return at;
  }
  std::vector<std::size_t> starts;
  while (steps < magnitude && at > 0) {
    // The units of the line before at, read once from its start.
    const LineSpan line = LineHolding(lines, at - 1);
    starts.clear();
    for (std::size_t unitStart = line.start; unitStart < std::min(at, line.end);
         unitStart = StepInLine(text, line, unit, unitStart))
      starts.push_back(unitStart);
    if (line.end < at) starts.push_back(line.end);  // its CR LF
    const std::size_t taken = static_cast<std::size_t>(std::min<std::uint64_t>(starts.size(), magnitude - steps));
    at = starts[starts.size() - taken];
    steps += taken;
  }
  return at;
}

}  // namespace trinoke
