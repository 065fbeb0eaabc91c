// The text view's keys and mouse: caret moves, selection by click, drag and
// double-click, the drag that scrolls past an edge, the context menu and
// the copy.
#include <algorithm>

#include "win/base/handle.h"
#include "win/base/key_state.h"
#include "win/system/clipboard.h"
#include "win/text_view/text_view.h"

namespace win {
namespace {

constexpr UINT_PTR kCopyCommand = 1;
constexpr UINT_PTR kSelectAllCommand = 2;
constexpr char kCopyItem[] = "\x83R\x83s\x81[(&C)";                             // コピー(&C)
constexpr char kSelectAllItem[] = "\x82\xb7\x82\xd7\x82\xc4\x91I\x91\xf0(&A)";  // すべて選択(&A)

// A drag past the top or bottom edge scrolls a row each tick, the ticks the
// faster the further the pointer is from the edge.
constexpr UINT kSlowestDragTick = 100;  // ms, just past the edge
constexpr UINT kFastestDragTick = 15;
constexpr int kDragSpeedUpPerPixel = 3;  // ms a pixel further away

}  // namespace

void TextView::OnKeyDown(WPARAM key) {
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
      if (control && !shift) Select(0, Length());
      break;
    case 'C':
    case VK_INSERT:
      if (control && !shift) CopySelection();
      break;
    default:
      // Read-only: every other key changes nothing. Tab, Esc and Enter are
      // the form's, which sees them before they are dispatched here.
      break;
  }
}

void TextView::OnButtonDown(POINT point, bool shift) {
  if (GetFocus() != window_) SetFocus(window_);
  bool afterWrap = false;
  const std::size_t offset = OffsetAtPoint(point, afterWrap);
  goalX_ = -1;
  Select(shift ? anchor_ : offset, offset, afterWrap);
  ScrollCaretIntoView();
  SetCapture(window_);
  dragging_ = true;
  dragPoint_ = point;
}

void TextView::OnMouseMove(POINT point) {
  if (!dragging_) return;
  dragPoint_ = point;
  // Past the top or bottom edge the text scrolls on a timer, so it goes on
  // scrolling while the pointer rests there, at a pace the pointer sets.
  const int bottom = kTopMargin + PageRows() * lineHeight_;
  const int distance = point.y < 0 ? -point.y : point.y >= bottom ? point.y - bottom + 1 : 0;
  if (distance == 0) {
    if (dragTimerOn_) KillTimer(window_, kDragScrollTimer);
    dragTimerOn_ = false;
  } else {
    const UINT interval = static_cast<UINT>(std::max(
        static_cast<int>(kFastestDragTick), static_cast<int>(kSlowestDragTick) - kDragSpeedUpPerPixel * distance));
    if (!dragTimerOn_ || interval != dragTimerInterval_) {
      dragTimerOn_ = SetTimer(window_, kDragScrollTimer, interval, nullptr) != 0;
      dragTimerInterval_ = interval;
    }
  }
  ExtendDragTo(point);
}

void TextView::OnDragScrollTimer() {
  if (!dragging_ || !dragTimerOn_) {
    EndDrag();
    return;
  }
  ScrollBy(dragPoint_.y < 0 ? -1 : 1);
  ExtendDragTo(dragPoint_);
}

void TextView::ExtendDragTo(POINT point) {
  // The selection's end stays on a row the user can see: what they copy is
  // what they saw selected.
  const int bottom = kTopMargin + PageRows() * lineHeight_ - 1;
  point.y = std::clamp(static_cast<int>(point.y), kTopMargin, std::max(kTopMargin, bottom));
  bool afterWrap = false;
  const std::size_t offset = OffsetAtPoint(point, afterWrap);
  if (offset != caret_ || afterWrap != caretAfterWrap_) Select(anchor_, offset, afterWrap);
}

void TextView::OnButtonUp() {
  if (!dragging_) return;
  EndDrag();
  ReleaseCapture();
}

void TextView::EndDrag() {
  dragging_ = false;
  if (dragTimerOn_ && window_ != nullptr) KillTimer(window_, kDragScrollTimer);
  dragTimerOn_ = false;
}

void TextView::OnDoubleClick(POINT point) {
  if (GetFocus() != window_) SetFocus(window_);
  bool afterWrap = false;
  const std::size_t offset = OffsetAtPoint(point, afterWrap);
  std::size_t start = offset;
  std::size_t end = offset;
  WordAround(offset, start, end);
  goalX_ = -1;
  // A word that ends at a wrap point keeps the caret on its own display line.
  const RowPosition endRow = wrapped_.RowOf(end);
  Select(start, end, endRow.row > 0 && wrapped_.RowStart(endRow) == end);
}

void TextView::OnContextMenu(LPARAM lParam) {
  if (GetFocus() != window_) SetFocus(window_);
  POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (lParam == -1) {
    // From the keyboard: at the caret.
    point = {leftMargin_, kTopMargin};
    int index = 0;
    const RowPosition row = CaretRow();
    if (RowInView(row, index)) point = {leftMargin_ + XInRow(row, caret_), kTopMargin + (index + 1) * lineHeight_};
    ClientToScreen(window_, &point);
  }
  OwnedMenu menu(CreatePopupMenu());
  if (!menu) return;
  AppendMenuA(menu.Get(), MF_STRING | (anchor_ == caret_ ? MF_GRAYED : 0), kCopyCommand, kCopyItem);
  AppendMenuA(menu.Get(), MF_STRING | (Length() == 0 ? MF_GRAYED : 0), kSelectAllCommand, kSelectAllItem);
  const BOOL command =
      TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0, window_, nullptr);
  menu.Reset();
  if (command == static_cast<BOOL>(kCopyCommand)) CopySelection();
  if (command == static_cast<BOOL>(kSelectAllCommand)) Select(0, Length());
}

void TextView::CopySelection() {
  const std::size_t start = std::min(anchor_, caret_);
  const std::size_t end = std::max(anchor_, caret_);
  if (start == end) return;
  PutTextOnClipboard(window_, std::string_view(wrapped_.Text()).substr(start, end - start));
}

}  // namespace win
