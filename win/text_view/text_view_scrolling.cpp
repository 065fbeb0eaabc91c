// The text view's scrolling: the top display line, the scroll bar and its
// thumb, and the wheel.
#include <algorithm>
#include <climits>

#include "win/text_view/text_view.h"

namespace win {
namespace {

// A text of up to this many bytes is laid out whole whenever its scroll bar
// is set, so the bar's range is exact from the start; a longer one shows an
// estimate until someone needs the exact figure.
constexpr std::size_t kExactLayoutBytes = 64 * 1024;

}  // namespace

// Whole display lines only: a row that would be cut at the bottom edge is
// not shown, as EDIT leaves a blank strip under its last whole line.
int TextView::PageRows() const { return std::max(1, (clientHeight_ - kTopMargin) / lineHeight_); }

TextView::RowPosition TextView::LastPageTop() { return wrapped_.Move(wrapped_.Last(), -(PageRows() - 1)); }

TextView::RowPosition TextView::ClampTop(RowPosition top) {
  // Never more blank space below the text than EDIT leaves: the last page
  // ends with the last display line.
  std::ptrdiff_t moved = 0;
  wrapped_.Move(top, PageRows() - 1, &moved);
  return moved < PageRows() - 1 ? LastPageTop() : top;
}

void TextView::ScrollTo(RowPosition top) {
  if (window_ == nullptr) return;
  top = ClampTop(top);
  if (top != top_) {
    // A scroll by less than a page moves the pixels already drawn, as EDIT
    // does, and draws the rows that come in; anything else draws afresh.
    int rows = 0;
    const bool withinAPage = redrawOn_ && RowsBetween(top_, top, PageRows() - 1, rows);
    top_ = top;
    if (withinAPage)
      ScrollShownRows(rows);
    else
      Redraw();
  }
  UpdateScrollBar();
  UpdateCaret();
}

void TextView::ScrollBy(std::ptrdiff_t rows) { ScrollTo(wrapped_.Move(top_, rows)); }

bool TextView::RowsBetween(RowPosition from, RowPosition to, int limit, int& rows) {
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

void TextView::ScrollShownRows(int rows) {
  // Pixels waiting to be drawn would move with the rest: then all is drawn.
  if (GetUpdateRect(window_, nullptr, FALSE)) {
    Redraw();
    return;
  }
  // The caret is drawn over the text; it must not move with it.
  if (caretShown_) {
    HideCaret(window_);
    caretShown_ = false;
  }
  const RECT rowsArea{0, kTopMargin, clientWidth_, kTopMargin + PageRows() * lineHeight_};
  ScrollWindowEx(window_, 0, -rows * lineHeight_, &rowsArea, &rowsArea, nullptr, nullptr, SW_INVALIDATE);
}

void TextView::UpdateScrollBar() {
  // A held view sets its bar when drawing is switched back on; the bar is
  // not moved under the user's hand while they drag its thumb.
  if (!created_ || !redrawOn_ || tracking_) return;
  if (Length() <= kExactLayoutBytes) wrapped_.ExactRows();
  // The estimate counts the lines not laid out yet by their length; the top
  // and the last page are always exact.
  const std::size_t total = std::max<std::size_t>(1, wrapped_.EstimatedRows());
  const std::size_t position = wrapped_.EstimatedIndex(top_);
  const int maximum = static_cast<int>(std::min<std::size_t>(total - 1, INT_MAX));
  const auto page = static_cast<UINT>(PageRows());
  const int at = static_cast<int>(std::min<std::size_t>(position, INT_MAX));
  // Drawing the scroll bar is what a scroll step costs most, so it is set
  // only when it changes.
  if (maximum == shownMaximum_ && page == shownPage_ && at == shownPosition_) return;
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
  SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

void TextView::OnVerticalScroll(WPARAM request) {
  switch (LOWORD(request)) {
    case SB_LINEUP:
      ScrollBy(-1);
      break;
    case SB_LINEDOWN:
      ScrollBy(1);
      break;
    case SB_PAGEUP:
      ScrollBy(-PageRows());
      break;
    case SB_PAGEDOWN:
      ScrollBy(PageRows());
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
      if (GetScrollInfo(window_, SB_VERT, &info) && (info.nTrackPos & 0xFFFF) == position) position = info.nTrackPos;
      OnThumb(LOWORD(request), position);
      UpdateWindow(window_);
      break;
    }
    default:
      break;
  }
}

void TextView::OnThumb(WORD request, int position) {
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
    const auto page = static_cast<std::size_t>(PageRows());
    const std::size_t lastTop = rows > page ? rows - page : 0;
    const auto index = static_cast<std::size_t>(
        (static_cast<unsigned long long>(position) * lastTop + static_cast<unsigned long long>(bottom) / 2) /
        static_cast<unsigned long long>(bottom));
    RowPosition row;
    if (wrapped_.AtExactIndex(index, row)) ScrollTo(row);
  }
}

void TextView::OnMouseWheel(int delta) {
  UINT lines = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const unsigned rowsPerNotch = lines == WHEEL_PAGESCROLL ? static_cast<unsigned>(PageRows()) : std::min(lines, 1000u);
  const std::ptrdiff_t rows = wheel_.Rows(delta, rowsPerNotch);
  if (rows != 0) ScrollBy(rows);
}

}  // namespace win
