// The text view's caret and selection, and where the keys and the mouse put
// them: characters, words and display lines.
#include <algorithm>

#include "core/text_navigation.h"
#include "win/text_view/text_view.h"

namespace win {
namespace {

using trinoke::PlacedCharacter;

// How far back the word rules may start reading: a word longer than this
// many display lines is cut at its start.
constexpr std::size_t kWordRows = 32;

}  // namespace

// ---- characters ------------------------------------------------------------

const std::vector<PlacedCharacter>& TextView::PlaceRow(RowPosition row) {
  // Past the right edge nothing shows; what hangs there (blanks at a wrap)
  // may be long.
  trinoke::PlaceCharacters(wrapped_.Text(), wrapped_.RowStart(row), wrapped_.RowEnd(row), *widths_, placed_,
                           std::max(1, clientWidth_ - leftMargin_));
  // The list is the shared placed_, refilled by each call: finish with one row before asking for
  // another.
  return placed_;
}

// Moves an offset back to the start of the character it falls in. Lengths are read forward from a
// character's start, so the walk begins at the row's start. With a two-byte character at 10,
// offset 11 gives 10.
std::size_t TextView::SnapToCharacter(std::size_t offset) {
  offset = std::min(offset, Length());
  const trinoke::LineIndex& lines = wrapped_.Lines();
  const std::size_t line = lines.LineOf(offset);
  const std::size_t lineEnd = lines.End(line);
  if (offset >= lineEnd) return lineEnd;  // inside CR LF: before it
  const RowPosition row = wrapped_.RowOf(offset);
  const std::string& text = wrapped_.Text();
  const std::size_t end = wrapped_.RowEnd(row);
  std::size_t at = wrapped_.RowStart(row);
  while (at < end) {
    const std::size_t next = at + trinoke::CharacterLength(text, at, lineEnd);
    if (offset < next) return at;
    at = next;
  }
  return offset;
}

// Characters differ in length, so there is no stepping back directly: the row is read forward from
// its start up to the offset.
std::size_t TextView::PreviousCharacter(std::size_t offset) {
  if (offset == 0) return 0;
  const trinoke::LineIndex& lines = wrapped_.Lines();
  const std::size_t line = lines.LineOf(offset);
  // Offset 0 has returned already, so there is a line before. Its end lies before its line break,
  // which is thus crossed in one step.
  if (offset == lines.Start(line)) return lines.End(line - 1);
  RowPosition row = wrapped_.RowOf(offset);
  // The character before a wrap point is on the row above. Without this step the loop below would
  // not run and the caret would stay where it is.
  if (offset == wrapped_.RowStart(row) && row.row > 0) --row.row;
  const std::string& text = wrapped_.Text();
  const std::size_t lineEnd = lines.End(line);
  std::size_t previous = wrapped_.RowStart(row);
  // Keeps the last start before the offset. From a row start of 10 with characters of 2 and 1
  // bytes, offset 13 visits 10 and 12 and gives 12.
  for (std::size_t at = previous; at < offset; at += trinoke::CharacterLength(text, at, lineEnd)) previous = at;
  return previous;
}

// The offset must be a character's start, as the length is read from there. At a line's end the
// step crosses the whole line break; at the end of the text it stays.
std::size_t TextView::NextCharacter(std::size_t offset) {
  const trinoke::LineIndex& lines = wrapped_.Lines();
  const std::size_t line = lines.LineOf(offset);
  if (offset >= lines.End(line)) return line + 1 < lines.Count() ? lines.Start(line + 1) : Length();
  return offset + trinoke::CharacterLength(wrapped_.Text(), offset, lines.End(line));
}

// ---- words -----------------------------------------------------------------

// The word rules of the core read forward from a known character boundary
// within the text line; a row start some rows back is one.
std::size_t TextView::WordBoundaryBefore(std::size_t offset) {
  RowPosition row = wrapped_.RowOf(offset);
  // Rows are counted within their text line, so this never reaches into the line before: row 40
  // starts reading at row 8, row 20 at row 0.
  row.row = row.row > kWordRows ? row.row - kWordRows : 0;
  return wrapped_.RowStart(row);
}

void TextView::WordAround(std::size_t offset, std::size_t& start, std::size_t& end) {
  const std::size_t lineEnd = wrapped_.Lines().End(wrapped_.Lines().LineOf(offset));
  const trinoke::TextRange word = trinoke::WordAt(wrapped_.Text(), WordBoundaryBefore(offset), lineEnd, offset);
  start = word.start;
  end = word.end;
  // With no word there, both ends fall on the offset, and a caller that selects them gets a bare
  // caret.
  if (start == end) start = end = offset;
}

std::size_t TextView::NextWordStart(std::size_t offset) {
  const trinoke::LineIndex& lines = wrapped_.Lines();
  const std::size_t lineEnd = lines.End(lines.LineOf(offset));
  // At the end of a line Ctrl+Right goes on to the next one.
  if (offset >= lineEnd) return NextCharacter(offset);
  // The search is bounded by this line's end; crossing to the next line is a step of its own,
  // above.
  return trinoke::NextWordStart(wrapped_.Text(), WordBoundaryBefore(offset), lineEnd, offset);
}

std::size_t TextView::PreviousWordStart(std::size_t offset) {
  const trinoke::LineIndex& lines = wrapped_.Lines();
  const std::size_t line = lines.LineOf(offset);
  // At the start of a line Ctrl+Left goes back to the end of the one before.
  if (offset <= lines.Start(line)) return PreviousCharacter(offset);
  // The offset is past the line's start here, so offset - 1 neither wraps below zero nor leaves
  // the line.
  return trinoke::PreviousWordStart(wrapped_.Text(), WordBoundaryBefore(offset - 1), lines.End(line), offset);
}

// ---- caret and selection -------------------------------------------------

TextView::RowPosition TextView::CaretRow() {
  RowPosition row = wrapped_.RowOf(caret_);
  // A wrap point is one offset with two places. If row 1 starts at 80, a caret at 80 belongs to
  // row 1, or to the end of row 0 when caretAfterWrap_ is set.
  if (caretAfterWrap_ && row.row > 0 && caret_ == wrapped_.RowStart(row)) --row.row;
  return row;
}

// The result counts from the text's left edge; callers add leftMargin_.
int TextView::XInRow(RowPosition row, std::size_t offset) {
  for (const PlacedCharacter& character : PlaceRow(row))
    if (character.offset >= offset) return character.x;
  // Past the last placed character this is its right edge. That also covers offsets beyond the
  // view's right edge, where placing stops.
  return placed_.empty() ? 0 : placed_.back().x + placed_.back().width;
}

std::size_t TextView::OffsetAtX(RowPosition row, int x, bool& afterWrap) {
  afterWrap = false;
  // The nearer side of a character wins: one at x 20 and 10 wide takes 24 as before it, and 25
  // goes on to the next.
  for (const PlacedCharacter& character : PlaceRow(row))
    if (x < character.x + character.width / 2) return character.offset;
  // Past the end of a wrapped display line: its end, not the next one's start.
  afterWrap = !wrapped_.IsLastRowOfLine(row);
  return wrapped_.RowEnd(row);
}

std::size_t TextView::OffsetAtPoint(POINT point, bool& afterWrap) {
  const int y = point.y - kTopMargin;
  // Division cuts towards zero, so points above the text are rounded away from it by hand. With
  // rows 16 high, y -1 and -16 both give row -1, and -17 gives -2.
  const int rows = y >= 0 ? y / lineHeight_ : -((-y + lineHeight_ - 1) / lineHeight_);
  return OffsetAtX(wrapped_.Move(top_, rows), point.x - leftMargin_, afterWrap);
}

// Walks down from the top row, and sets index only when the row is found.
bool TextView::RowInView(RowPosition row, int& index) {
  if (row < top_) return false;
  RowPosition current = top_;
  for (int i = 0; i < PageRows(); ++i) {
    if (current == row) {
      index = i;
      return true;
    }
    std::ptrdiff_t moved = 0;
    current = wrapped_.Move(current, 1, &moved);
    if (moved == 0) break;
  }
  return false;
}

// Sets both ends but neither scrolls nor resets goalX_; callers do that where they need it.
void TextView::Select(std::size_t anchor, std::size_t caret, bool afterWrap) {
  const std::size_t anchorBefore = anchor_;
  const std::size_t caretBefore = caret_;
  anchor_ = std::min(anchor, Length());
  caret_ = std::min(caret, Length());
  caretAfterWrap_ = afterWrap;
  Redraw();
  UpdateCaret();
  // A caret that only changes sides at a wrap point is redrawn but not reported, since no offset
  // changed.
  if (anchor_ != anchorBefore || caret_ != caretBefore) accessible_.SelectionChanged();
}

void TextView::ScrollCaretIntoView() {
  const RowPosition row = CaretRow();
  if (row < top_) {
    ScrollTo(row);
    return;
  }
  const RowPosition bottom = wrapped_.Move(top_, PageRows() - 1);
  // Scrolls no further than needed: with 10 rows from row 0 in view, a caret on row 12 makes row 3
  // the top. A caret already in view still passes through ScrollTo, which refreshes the scroll bar
  // and the caret.
  ScrollTo(row > bottom ? wrapped_.Move(row, -(PageRows() - 1)) : top_);
}

void TextView::UpdateCaret() {
  if (!focused_ || !created_) return;
  if (!caretCreated_) {
    caretCreated_ = CreateCaret(window_, nullptr, 1, lineHeight_) != FALSE;
    // A new system caret starts hidden, so it must be shown once below.
    caretShown_ = false;
    if (!caretCreated_) return;
  }
  const RowPosition row = CaretRow();
  int index = 0;
  if (RowInView(row, index)) {
    const int x = std::min(leftMargin_ + XInRow(row, caret_), std::max(0, clientWidth_ - 1));
    SetCaretPos(x, kTopMargin + index * lineHeight_);
    // HideCaret calls add up and each needs its own ShowCaret, so caretShown_ keeps the two in
    // pairs.
    if (!caretShown_) caretShown_ = ShowCaret(window_) != FALSE;
  } else if (caretShown_) {
    HideCaret(window_);
    caretShown_ = false;
  }
}

void TextView::MoveCaret(WPARAM key, bool shift, bool control) {
  const std::size_t start = std::min(anchor_, caret_);
  const std::size_t end = std::max(anchor_, caret_);
  const bool selection = start != end;
  std::size_t target = caret_;
  bool afterWrap = false;
  bool keepGoal = false;
  switch (key) {
    case VK_LEFT:
      // Without Shift, an arrow key first drops the selection and goes to its near edge: with 5 to
      // 9 selected, Left gives 5 and Right gives 9.
      target = selection && !shift ? start : (control ? PreviousWordStart(caret_) : PreviousCharacter(caret_));
      break;
    case VK_RIGHT:
      target = selection && !shift ? end : (control ? NextWordStart(caret_) : NextCharacter(caret_));
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      const RowPosition row = CaretRow();
      // The column is taken at the first vertical move and kept for the following ones, so passing
      // a short row does not lose it. Below zero means none is kept.
      if (goalX_ < 0) goalX_ = XInRow(row, caret_);
      const std::ptrdiff_t page = PageRows();
      const std::ptrdiff_t rows = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -page : page;
      // The row was taken before this scroll, so view and caret move by the same count and the
      // caret keeps its height, except near the ends of the text.
      if (key == VK_PRIOR || key == VK_NEXT) ScrollBy(rows);
      target = OffsetAtX(wrapped_.Move(row, rows), goalX_, afterWrap);
      keepGoal = true;
      break;
    }
    case VK_HOME:
      target = control ? 0 : wrapped_.RowStart(CaretRow());
      break;
    case VK_END:
      if (control) {
        target = Length();
      } else {
        const RowPosition row = CaretRow();
        target = wrapped_.RowEnd(row);
        // The end of a wrapped row is also the next row's start; the flag keeps the caret on the
        // row where End was pressed.
        afterWrap = !wrapped_.IsLastRowOfLine(row);
      }
      break;
    default:
      return;
  }
  if (!keepGoal) goalX_ = -1;
  // With Shift the anchor stays and the selection grows or shrinks; otherwise both ends meet at
  // the target.
  Select(shift ? anchor_ : target, target, afterWrap);
  ScrollCaretIntoView();
}

}  // namespace win
