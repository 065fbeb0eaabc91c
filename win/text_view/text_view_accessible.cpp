// What the text view tells assistive tools: the questions of
// uia::AccessibleText, answered from the view's text, layout and selection.
#include <algorithm>

#include "win/text_view/text_view.h"

namespace win {
namespace {

using trinoke::RowPosition;

// Where a row ends with the line break after it, when it is the last row of
// its line: a row is read with its line break, and the rows tile the text.
std::size_t EndWithLineBreak(trinoke::WrappedText& wrapped, RowPosition row) {
  if (!wrapped.IsLastRowOfLine(row)) return wrapped.RowEnd(row);
  const trinoke::LineIndex& lines = wrapped.Lines();
  return row.line + 1 < lines.Count() ? lines.Start(row.line + 1) : wrapped.Text().size();
}

}  // namespace

void TextView::SetAccessibleNames(std::string automationId, std::function<std::string()> name) {
  automationId_ = std::move(automationId);
  accessibleName_ = std::move(name);
}

std::string TextView::AccessibleName() const { return accessibleName_ ? accessibleName_() : std::string(); }

void TextView::SelectText(std::size_t anchor, std::size_t caret) {
  Select(SnapToCharacter(anchor), SnapToCharacter(caret));
  ScrollCaretIntoView();
}

void TextView::ScrollSpanIntoView(uia::TextSpan span, bool alignToTop) {
  if (alignToTop) {
    ScrollTo(Wrapped().RowOf(span.start));
    return;
  }
  const std::size_t last = span.end > span.start ? span.end - 1 : span.end;
  ScrollTo(Wrapped().Move(Wrapped().RowOf(last), -(PageRows() - 1)));
}

uia::TextSpan TextView::RowSpan(std::size_t offset) {
  const RowPosition row = Wrapped().RowOf(std::min(offset, Length()));
  return {Wrapped().RowStart(row), EndWithLineBreak(Wrapped(), row)};
}

std::size_t TextView::MoveByRows(std::size_t rowStart, std::ptrdiff_t rows, std::ptrdiff_t& moved) {
  moved = 0;
  if (rows == 0) return rowStart;
  const std::size_t length = Length();
  if (rows < 0) {
    // From the end of a text whose last row is not empty, the first step
    // back is to that row's start.
    RowPosition row = Wrapped().RowOf(std::min(rowStart, length));
    if (Wrapped().RowStart(row) < rowStart) {
      moved = -1;
      ++rows;
    }
    std::ptrdiff_t back = 0;
    row = Wrapped().Move(row, rows, &back);
    moved += back;
    return Wrapped().RowStart(row);
  }
  if (rowStart >= length) return length;
  std::ptrdiff_t ahead = 0;
  const RowPosition row = Wrapped().Move(Wrapped().RowOf(rowStart), rows, &ahead);
  moved = ahead;
  if (ahead == rows) return Wrapped().RowStart(row);
  // Past the last row, the end of the text, unless the last row starts
  // there (after a last line break).
  if (Wrapped().RowStart(row) < length) {
    ++moved;
    return length;
  }
  return Wrapped().RowStart(row);
}

uia::TextSpan TextView::SpanInView() {
  if (!surface_.Created()) return {};
  RowPosition row = Top();
  RowPosition last = Top();
  for (int index = 0; index < PageRows(); ++index) {
    last = row;
    std::ptrdiff_t moved = 0;
    row = Wrapped().Move(row, 1, &moved);
    if (moved == 0) break;
  }
  return {Wrapped().RowStart(Top()), Wrapped().RowEnd(last)};
}

std::vector<RECT> TextView::ScreenRectangles(uia::TextSpan span) {
  std::vector<RECT> boxes;
  if (!surface_.Created() || surface_.Window() == nullptr) return boxes;
  const bool empty = span.start == span.end;
  // An empty span shows where the caret would stand there; at a wrap
  // point that is the next row's start, or the row before for the caret
  // put after a row's end.
  const RowPosition emptyRow =
      empty && span.start == model_.Selection().Caret() ? CaretRow() : Wrapped().RowOf(span.start);
  RowPosition row = Top();
  for (int index = 0; index < PageRows(); ++index) {
    const std::size_t start = Wrapped().RowStart(row);
    if (start > span.end) break;
    const int top = kTopMargin + index * layout_.LineHeight();
    if (empty) {
      if (row == emptyRow) {
        const int x = std::min(layout_.LeftMargin() + XInRow(row, span.start), std::max(0, layout_.ClientWidth() - 1));
        boxes.push_back({x, top, x + 1, top + layout_.LineHeight()});
        break;
      }
    } else {
      const std::size_t from = std::max(span.start, start);
      const std::size_t to = std::min(span.end, Wrapped().RowEnd(row));
      if (from < to) {
        const int left = std::min(layout_.LeftMargin() + XInRow(row, from), layout_.ClientWidth());
        const int right = std::min(layout_.LeftMargin() + XInRow(row, to), layout_.ClientWidth());
        if (left < right) boxes.push_back({left, top, right, top + layout_.LineHeight()});
      }
    }
    std::ptrdiff_t moved = 0;
    row = Wrapped().Move(row, 1, &moved);
    if (moved == 0) break;
  }
  for (RECT& box : boxes) MapWindowPoints(surface_.Window(), nullptr, reinterpret_cast<POINT*>(&box), 2);
  return boxes;
}

std::size_t TextView::OffsetAtScreenPoint(POINT point) {
  if (!surface_.Created() || surface_.Window() == nullptr) return 0;
  ScreenToClient(surface_.Window(), &point);
  // A point outside the box means the nearest place in view.
  point.x = std::clamp<LONG>(point.x, 0, std::max(0, layout_.ClientWidth() - 1));
  point.y = std::clamp<LONG>(point.y, 0, std::max(0, layout_.ClientHeight() - 1));
  bool afterWrap = false;
  return OffsetAtPoint(point, afterWrap);
}

uia::TextLooks TextView::Looks() {
  uia::TextLooks looks;
  looks.font = static_cast<HFONT>(layout_.CurrentFont());
  HDC dc = layout_.MeasureDc();
  if (dc != nullptr && surface_.Window() != nullptr) {
    // The colours the parent gives for painting.
    TextPainter::AskParentForColors(surface_.Window(), dc);
    looks.text = IsWindowEnabled(surface_.Window()) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    looks.background = GetBkColor(dc);
  }
  return looks;
}

}  // namespace win
