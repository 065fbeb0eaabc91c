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
  goalX_ = -1;
  Select(SnapToCharacter(anchor), SnapToCharacter(caret));
  ScrollCaretIntoView();
}

void TextView::ScrollSpanIntoView(uia::TextSpan span, bool alignToTop) {
  if (alignToTop) {
    ScrollTo(wrapped_.RowOf(span.start));
    return;
  }
  const std::size_t last = span.end > span.start ? span.end - 1 : span.end;
  ScrollTo(wrapped_.Move(wrapped_.RowOf(last), -(PageRows() - 1)));
}

uia::TextSpan TextView::CharacterSpan(std::size_t offset) {
  if (offset >= Length()) return {Length(), Length()};
  // A CR LF is one character, as the caret steps over it.
  const std::size_t start = SnapToCharacter(offset);
  return {start, NextCharacter(start)};
}

uia::TextSpan TextView::WordSpan(std::size_t offset) {
  const uia::TextSpan character = CharacterSpan(offset);
  const trinoke::LineIndex& lines = wrapped_.Lines();
  if (character.start == character.end || character.start >= lines.End(lines.LineOf(character.start))) return character;
  // As Ctrl+Right and Ctrl+Left step: to the next word's start, and back
  // from there to this word's.
  const std::size_t end = std::max(NextWordStart(character.start), character.end);
  const std::size_t start = std::min(PreviousWordStart(end), character.start);
  return {start, end};
}

uia::TextSpan TextView::RowSpan(std::size_t offset) {
  const RowPosition row = wrapped_.RowOf(std::min(offset, Length()));
  return {wrapped_.RowStart(row), EndWithLineBreak(wrapped_, row)};
}

uia::TextSpan TextView::ParagraphSpan(std::size_t offset) {
  const trinoke::LineIndex& lines = wrapped_.Lines();
  const std::size_t line = lines.LineOf(std::min(offset, Length()));
  return {lines.Start(line), line + 1 < lines.Count() ? lines.Start(line + 1) : Length()};
}

uia::TextSpan TextView::SpanInView() {
  if (!created_) return {};
  RowPosition row = top_;
  RowPosition last = top_;
  for (int index = 0; index < PageRows(); ++index) {
    last = row;
    std::ptrdiff_t moved = 0;
    row = wrapped_.Move(row, 1, &moved);
    if (moved == 0) break;
  }
  return {wrapped_.RowStart(top_), wrapped_.RowEnd(last)};
}

std::vector<RECT> TextView::ScreenRectangles(uia::TextSpan span) {
  std::vector<RECT> boxes;
  if (!created_ || window_ == nullptr) return boxes;
  const bool empty = span.start == span.end;
  // An empty span shows where the caret would stand there; at a wrap
  // point that is the next row's start, or the row before for the caret
  // put after a row's end.
  const RowPosition emptyRow = empty && span.start == caret_ ? CaretRow() : wrapped_.RowOf(span.start);
  RowPosition row = top_;
  for (int index = 0; index < PageRows(); ++index) {
    const std::size_t start = wrapped_.RowStart(row);
    if (start > span.end) break;
    const int top = kTopMargin + index * lineHeight_;
    if (empty) {
      if (row == emptyRow) {
        const int x = std::min(leftMargin_ + XInRow(row, span.start), std::max(0, clientWidth_ - 1));
        boxes.push_back({x, top, x + 1, top + lineHeight_});
        break;
      }
    } else {
      const std::size_t from = std::max(span.start, start);
      const std::size_t to = std::min(span.end, wrapped_.RowEnd(row));
      if (from < to) {
        const int left = std::min(leftMargin_ + XInRow(row, from), clientWidth_);
        const int right = std::min(leftMargin_ + XInRow(row, to), clientWidth_);
        if (left < right) boxes.push_back({left, top, right, top + lineHeight_});
      }
    }
    std::ptrdiff_t moved = 0;
    row = wrapped_.Move(row, 1, &moved);
    if (moved == 0) break;
  }
  for (RECT& box : boxes) MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&box), 2);
  return boxes;
}

std::size_t TextView::OffsetAtScreenPoint(POINT point) {
  if (!created_ || window_ == nullptr) return 0;
  ScreenToClient(window_, &point);
  // A point outside the box means the nearest place in view.
  point.x = std::clamp<LONG>(point.x, 0, std::max(0, clientWidth_ - 1));
  point.y = std::clamp<LONG>(point.y, 0, std::max(0, clientHeight_ - 1));
  bool afterWrap = false;
  return OffsetAtPoint(point, afterWrap);
}

uia::TextLooks TextView::Looks() {
  uia::TextLooks looks;
  looks.font = static_cast<HFONT>(CurrentFont());
  if (measureDc_ && window_ != nullptr) {
    // The colours the parent gives for painting.
    AskParentForColors(measureDc_.Get());
    looks.text = IsWindowEnabled(window_) ? GetTextColor(measureDc_.Get()) : GetSysColor(COLOR_GRAYTEXT);
    looks.background = GetBkColor(measureDc_.Get());
  }
  return looks;
}

}  // namespace win
