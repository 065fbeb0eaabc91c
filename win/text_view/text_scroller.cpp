#include "win/text_view/text_scroller.h"

#include <algorithm>
#include <climits>

#include "win/base/fault_injection.h"

namespace win {
namespace {

// A text of up to this many bytes is laid out whole whenever its scroll bar
// is set, so the bar's range is exact from the start; a longer one shows an
// estimate until someone needs the exact figure.
constexpr std::size_t kExactLayoutBytes = 64 * 1024;

// A drag past the top or bottom edge scrolls a row each tick, the ticks the
// faster the further the pointer is from the edge.
constexpr UINT kSlowestDragTick = 100;  // ms, just past the edge
constexpr UINT kFastestDragTick = 15;
constexpr int kDragSpeedUpPerPixel = 3;  // ms a pixel further away

}  // namespace

TextScroller::RowPosition TextScroller::ClampTop(RowPosition top) {
  // Never more blank space below the text than EDIT leaves: the last page
  // ends with the last display line.
  std::ptrdiff_t moved = 0;
  wrapped_.Move(top, layout_.PageRows() - 1, &moved);
  return moved < layout_.PageRows() - 1 ? LastPageTop() : top;
}

void TextScroller::ScrollTo(RowPosition top) {
  if (surface_.Window() == nullptr) return;
  top = ClampTop(top);
  if (top != top_) {
    // A scroll by less than a page moves the pixels already drawn, as EDIT
    // does, and draws the rows that come in; anything else draws afresh.
    int rows = 0;
    const bool withinAPage = surface_.Drawing() && RowsBetween(top_, top, layout_.PageRows() - 1, rows);
    top_ = top;
    if (withinAPage)
      ScrollShownRows(rows);
    else
      surface_.Redraw();
  }
  UpdateScrollBar();
  scrolled_();
}

bool TextScroller::RowInView(RowPosition row, int& index) {
  if (row < top_) return false;
  RowPosition current = top_;
  for (int i = 0; i < layout_.PageRows(); ++i) {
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

bool TextScroller::RowsBetween(RowPosition from, RowPosition to, int limit, int& rows) {
  const bool forward = from < to;
  RowPosition at = forward ? from : to;
  const RowPosition end = forward ? to : from;
  for (int i = 1; i <= limit; ++i) {
    std::ptrdiff_t moved = 0;
    at = wrapped_.Move(at, 1, &moved);
    if (moved == 0) return false;
    if (at == end) {
      rows = forward ? i : -i;
      return true;
    }
  }
  return false;
}

void TextScroller::ScrollShownRows(int rows) {
  HWND window = surface_.Window();
  // Pixels waiting to be drawn would move with the rest: then all is drawn.
  if (GetUpdateRect(window, nullptr, FALSE)) {
    surface_.Redraw();
    return;
  }
  // The caret is drawn over the text; it must not move with it.
  surface_.HideCaret();
  const int lineHeight = layout_.LineHeight();
  const RECT rowsArea{0, TextLayout::kTopMargin, layout_.ClientWidth(),
                      TextLayout::kTopMargin + layout_.PageRows() * lineHeight};
  ScrollWindowEx(window, 0, -rows * lineHeight, &rowsArea, &rowsArea, nullptr, nullptr, SW_INVALIDATE);
}

void TextScroller::UpdateScrollBar() {
  // A held view sets its bar when drawing is switched back on; the bar is
  // not moved under the user's hand while they drag its thumb.
  if (!surface_.Created() || !surface_.Drawing() || tracking_) return;
  if (wrapped_.Text().size() <= kExactLayoutBytes) wrapped_.ExactRows();
  // The estimate counts the lines not laid out yet by their length; the top
  // and the last page are always exact.
  const std::size_t total = std::max<std::size_t>(1, wrapped_.EstimatedRows());
  const std::size_t position = wrapped_.EstimatedIndex(top_);
  const int maximum = static_cast<int>(std::min<std::size_t>(total - 1, INT_MAX));
  const auto page = static_cast<UINT>(layout_.PageRows());
  const int at = static_cast<int>(std::min<std::size_t>(position, INT_MAX));
  // Drawing the scroll bar is what a scroll step costs most, so it is set
  // only when it changes.
  if (maximum == shownMaximum_ && page == shownPage_ && at == shownPosition_) return;
  // A bar whose text fits in a page is disabled and has no thumb: from one
  // such text to another (an empty day and a short one) it looks the same,
  // and is set without being drawn again. Under Wine each drawing of it
  // costs a refresh milliseconds.
  const auto fits = [](int rangeEnd, UINT rows) { return rangeEnd >= 0 && static_cast<UINT>(rangeEnd) < rows; };
  const bool looksTheSame = fits(shownMaximum_, shownPage_) && fits(maximum, page);
  shownMaximum_ = maximum;
  shownPage_ = page;
  shownPosition_ = at;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = maximum;
  info.nPage = page;
  info.nPos = at;
  SetScrollInfo(surface_.Window(), SB_VERT, &info, looksTheSame ? FALSE : TRUE);
}

void TextScroller::OnVerticalScroll(WPARAM request) {
  switch (LOWORD(request)) {
    case SB_LINEUP:
      ScrollBy(-1);
      break;
    case SB_LINEDOWN:
      ScrollBy(1);
      break;
    case SB_PAGEUP:
      ScrollBy(-layout_.PageRows());
      break;
    case SB_PAGEDOWN:
      ScrollBy(layout_.PageRows());
      break;
    case SB_TOP:
      ScrollTo(wrapped_.First());
      break;
    case SB_BOTTOM:
      ScrollTo(LastPageTop());
      break;
    case SB_ENDSCROLL:
      tracking_ = false;
      UpdateScrollBar();
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The message's position has 16 bits; the tracking position has 32,
      // but only while the user drags the thumb: a program that sends the
      // message gives its position in the message.
      int position = HIWORD(request);
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_TRACKPOS;
      if (GetScrollInfo(surface_.Window(), SB_VERT, &info) && (info.nTrackPos & 0xFFFF) == position)
        position = info.nTrackPos;
      OnThumb(LOWORD(request), position);
      UpdateWindow(surface_.Window());
      break;
    }
    default:
      break;
  }
}

void TextScroller::OnThumb(WORD request, int position) {
  // The bar may show an estimate: the thumb's place is read as a fraction of
  // the bar and the row at that fraction of the exact display lines is shown,
  // laying out as much of the text as that needs, once.
  tracking_ = request == SB_THUMBTRACK;
  const int bottom = shownMaximum_ - static_cast<int>(shownPage_) + 1;  // the thumb's last place
  if (bottom <= 0 || position <= 0) {
    ScrollTo(wrapped_.First());
  } else if (position >= bottom) {
    ScrollTo(LastPageTop());
  } else {
    const std::size_t rows = wrapped_.ExactRows();
    const auto page = static_cast<std::size_t>(layout_.PageRows());
    const std::size_t lastTop = rows > page ? rows - page : 0;
    const auto index = static_cast<std::size_t>(
        (static_cast<unsigned long long>(position) * lastTop + static_cast<unsigned long long>(bottom) / 2) /
        static_cast<unsigned long long>(bottom));
    RowPosition row;
    if (wrapped_.AtExactIndex(index, row)) ScrollTo(row);
  }
}

void TextScroller::DragScroll(int distance) {
  if (distance == 0) {
    StopDragScroll();
    return;
  }
  const UINT interval = static_cast<UINT>(std::max(
      static_cast<int>(kFastestDragTick), static_cast<int>(kSlowestDragTick) - kDragSpeedUpPerPixel * distance));
  if (!dragTimerOn_ || interval != dragTimerInterval_) {
    // A timer that cannot be set anew leaves the one before running at its
    // old pace, still to be killed; without one the next move tries again.
    if (!faults::Strike(FaultPoint::Timer) && SetTimer(surface_.Window(), kDragScrollTimer, interval, nullptr) != 0) {
      dragTimerOn_ = true;
      dragTimerInterval_ = interval;
    }
  }
}

void TextScroller::StopDragScroll() {
  if (dragTimerOn_ && surface_.Window() != nullptr) KillTimer(surface_.Window(), kDragScrollTimer);
  dragTimerOn_ = false;
}

}  // namespace win
