/*
 * Turns keys and pointer positions into text offsets with the layout and the wrapped rows, then
 * passes anchor, caret and wrap side to commands_, which makes the selection change. The flag
 * afterWrap travels with an offset because one at a wrap point belongs to two display lines. A
 * drag lives in dragging_ and dragPoint_: a button press starts it, pointer moves and the scroll
 * timer extend it, and EndDrag stops it together with the scrolling.
 */
#include "win/text_view/text_input.h"

#include <algorithm>

#include "core/caret_walks.h"
#include "win/base/handle.h"
#include "win/base/key_state.h"

namespace win {
namespace {

using trinoke::RowPosition;

// Command numbers start at 1 because TrackPopupMenu returns 0 when nothing is chosen.
constexpr UINT_PTR kCopyCommand = 1;
constexpr UINT_PTR kSelectAllCommand = 2;
constexpr char kCopyItem[] = "\x83R\x83s\x81[(&C)";                             // コピー(&C)
constexpr char kSelectAllItem[] = "\x82\xb7\x82\xd7\x82\xc4\x91I\x91\xf0(&A)";  // すべて選択(&A)

constexpr int kTopMargin = TextLayout::kTopMargin;

}  // namespace

void TextInput::OnKeyDown(WPARAM key) {
  const bool shift = KeyHeld(VK_SHIFT);
  const bool control = KeyHeld(VK_CONTROL);
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
      MoveCaret(key, shift, control);
      break;
    case 'A':
      if (control && !shift) SelectAll();
      break;
    case 'C':
    case VK_INSERT:
      if (control && !shift) commands_.CopySelection();
      break;
    default:
      // Read-only: every other key changes nothing. Tab, Esc and Enter are
      // the form's, which sees them before they are dispatched here.
      break;
  }
}

void TextInput::MoveCaret(WPARAM key, bool shift, bool control) {
  trinoke::WrappedText& wrapped = model_.Wrapped();
  const CaretSelection& selection = model_.Selection();
  const std::size_t caret = selection.Caret();
  const bool selected = !selection.Empty();
  std::size_t target = caret;
  bool afterWrap = false;
  switch (key) {
    case VK_LEFT:
      // Without Shift, a selection collapses to its near edge instead of moving the caret: with 3
      // to 8 selected, Left goes to 3 and Right to 8, even with Ctrl held.
      target = selected && !shift ? selection.Start()
                                  : (control ? trinoke::PreviousWordStart(wrapped, caret)
                                             : trinoke::PreviousCharacter(wrapped, caret));
      break;
    case VK_RIGHT:
      target = selected && !shift
                   ? selection.End()
                   : (control ? trinoke::NextWordStart(wrapped, caret) : trinoke::NextCharacter(wrapped, caret));
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
      const RowPosition row = model_.CaretRow();
      // The first vertical step measures the column from the caret; later ones reuse the kept one.
      const int goalX = selection.GoalX() != CaretSelection::kNoGoal ? selection.GoalX() : layout_.XInRow(row, caret);
      const std::ptrdiff_t page = layout_.PageRows();
      const std::ptrdiff_t rows = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -page : page;
      // The view moves by as many rows as the caret is asked to, not just far enough to show it.
      if (key == VK_PRIOR || key == VK_NEXT) scroller_.ScrollBy(rows);
      target = layout_.OffsetAtX(wrapped.Move(row, rows), goalX, afterWrap);
      // Returns from here rather than reaching Select below, which would drop the goal column.
      commands_.StepVertically(shift ? selection.Anchor() : target, target, afterWrap, goalX);
      commands_.ScrollCaretIntoView();
      return;
    }
    case VK_HOME:
      target = control ? 0 : wrapped.RowStart(model_.CaretRow());
      break;
    case VK_END:
      if (control) {
        target = model_.Length();
      } else {
        const RowPosition row = model_.CaretRow();
        target = wrapped.RowEnd(row);
        // A wrapped row ends at the offset where the next one starts. If rows break at 10, End on
        // the first gives caret 10, and only this flag keeps it from showing on the second.
        afterWrap = !wrapped.IsLastRowOfLine(row);
      }
      break;
    default:
      return;
  }
  commands_.Select(shift ? selection.Anchor() : target, target, afterWrap);
  commands_.ScrollCaretIntoView();
}

void TextInput::TakeFocus() {
  if (GetFocus() != surface_.Window()) SetFocus(surface_.Window());
}

void TextInput::OnButtonDown(POINT point, bool shift) {
  TakeFocus();
  bool afterWrap = false;
  const std::size_t offset = layout_.OffsetAtPoint(scroller_.Top(), point, afterWrap);
  commands_.Select(shift ? model_.Selection().Anchor() : offset, offset, afterWrap);
  commands_.ScrollCaretIntoView();
  // With the capture, moves and the button's release still arrive when the pointer is outside the
  // window.
  SetCapture(surface_.Window());
  dragging_ = true;
  dragPoint_ = point;
}

void TextInput::OnMouseMove(POINT point) {
  if (!dragging_) return;
  dragPoint_ = point;
  // Past the top or bottom edge the text scrolls on a timer, so it goes on
  // scrolling while the pointer rests there, at a pace the pointer sets.
  const int bottom = kTopMargin + layout_.PageRows() * layout_.LineHeight();
  // The distance past the edge, 0 inside. With 10 rows of 16 pixels bottom is 161, so y = 161
  // gives 1, y = 170 gives 10 and y = -5 gives 5.
  scroller_.DragScroll(point.y < 0 ? -point.y : point.y >= bottom ? point.y - bottom + 1 : 0);
  ExtendDragTo(point);
}

void TextInput::OnDragScrollTimer() {
  if (!dragging_ || !scroller_.DragScrolling()) {
    EndDrag();
    return;
  }
  // One row a tick, then the drag is extended again: the pointer may rest, but different text now
  // lies under it.
  scroller_.ScrollBy(dragPoint_.y < 0 ? -1 : 1);
  ExtendDragTo(dragPoint_);
}

void TextInput::ExtendDragTo(POINT point) {
  // The selection's end stays on a row the user can see: what they copy is
  // what they saw selected.
  const int bottom = kTopMargin + layout_.PageRows() * layout_.LineHeight() - 1;
  // The last pixel of the last whole row is the limit: with 10 rows of 16 it is 160, and (160 - 1)
  // / 16 is row 9, while 161 would give row 10.
  point.y = std::clamp(static_cast<int>(point.y), kTopMargin, std::max(kTopMargin, bottom));
  bool afterWrap = false;
  const std::size_t offset = layout_.OffsetAtPoint(scroller_.Top(), point, afterWrap);
  const CaretSelection& selection = model_.Selection();
  // The wrap side is compared too, as the same offset can move from one display line's end to the
  // next one's start.
  if (offset != selection.Caret() || afterWrap != selection.AfterWrap())
    commands_.Select(selection.Anchor(), offset, afterWrap);
}

void TextInput::OnButtonUp() {
  if (!dragging_) return;
  // Ends the drag first, because ReleaseCapture sends WM_CAPTURECHANGED before it returns.
  EndDrag();
  ReleaseCapture();
}

void TextInput::EndDrag() {
  dragging_ = false;
  scroller_.StopDragScroll();
}

void TextInput::OnDoubleClick(POINT point) {
  TakeFocus();
  bool afterWrap = false;
  const std::size_t offset = layout_.OffsetAtPoint(scroller_.Top(), point, afterWrap);
  trinoke::WrappedText& wrapped = model_.Wrapped();
  const trinoke::TextRange word = trinoke::WordAround(wrapped, offset);
  // A word that ends at a wrap point keeps the caret on its own display line.
  const RowPosition endRow = wrapped.RowOf(word.end);
  commands_.Select(word.start, word.end, endRow.row > 0 && wrapped.RowStart(endRow) == word.end);
}

void TextInput::OnContextMenu(LPARAM lParam) {
  TakeFocus();
  HWND window = surface_.Window();
  // The casts to short keep the sign: screen coordinates are negative on a monitor left of or
  // above the primary one.
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (lParam == -1) {
    // From the keyboard: at the caret.
    const int left = layout_.LeftMargin();
    // The text's top left corner serves when the caret's row is scrolled out of view; otherwise
    // the menu opens just under that row.
    point = {left, kTopMargin};
    int index = 0;
    const RowPosition row = model_.CaretRow();
    if (scroller_.RowInView(row, index))
      point = {left + layout_.XInRow(row, model_.Selection().Caret()), kTopMargin + (index + 1) * layout_.LineHeight()};
    ClientToScreen(window, &point);
  }
  OwnedMenu menu(CreatePopupMenu());
  if (!menu) return;
  AppendMenuA(menu.Get(), MF_STRING | (model_.Selection().Empty() ? MF_GRAYED : 0), kCopyCommand, kCopyItem);
  AppendMenuA(menu.Get(), MF_STRING | (model_.Length() == 0 ? MF_GRAYED : 0), kSelectAllCommand, kSelectAllItem);
  // TPM_RETURNCMD makes the call wait and return the chosen command, so no WM_COMMAND has to be
  // handled.
  const BOOL command =
      TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0, window, nullptr);
  menu.Reset();
  if (command == static_cast<BOOL>(kCopyCommand)) commands_.CopySelection();
  if (command == static_cast<BOOL>(kSelectAllCommand)) SelectAll();
}

void TextInput::OnMouseWheel(int delta) {
  // Stays 3 if the system setting cannot be read.
  UINT lines = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const unsigned rowsPerNotch =
      lines == WHEEL_PAGESCROLL ? static_cast<unsigned>(layout_.PageRows()) : std::min(lines, 1000u);
  const std::ptrdiff_t rows = wheel_.Rows(delta, rowsPerNotch);
  if (rows != 0) scroller_.ScrollBy(rows);
}

}  // namespace win
