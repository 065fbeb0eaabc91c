#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "core/wrapped_text.h"
#include "win/base/win32.h"
#include "win/text_view/text_layout.h"
#include "win/text_view/text_surface.h"

namespace win {

// Which display lines of the text view show: the top one, the scroll bar
// and its thumb, and the timer that scrolls while a drag holds the pointer
// past an edge.
class TextScroller {
 public:
  using RowPosition = trinoke::RowPosition;
  static constexpr UINT_PTR kDragScrollTimer = 1;

  // scrolled is called after every scroll, moved or not, so the caret can
  // follow.
  TextScroller(trinoke::WrappedText& wrapped, const TextLayout& layout, TextSurface& surface,
               std::function<void()> scrolled)
      : wrapped_(wrapped), layout_(layout), surface_(surface), scrolled_(std::move(scrolled)) {}

  RowPosition Top() const { return top_; }
  // The top after the text under it changed, without drawing.
  void SetTop(RowPosition top) { top_ = top; }
  // A new window's bar shows nothing yet.
  void ForgetBar() { shownMaximum_ = shownPosition_ = -1; }

  void ScrollTo(RowPosition top);
  void ScrollBy(std::ptrdiff_t rows) { ScrollTo(wrapped_.Move(top_, rows)); }
  RowPosition LastPageTop() { return wrapped_.Move(wrapped_.Last(), -(layout_.PageRows() - 1)); }
  // Rows from the top of the view to row, when row shows whole in the view.
  bool RowInView(RowPosition row, int& index);

  // The bar set to what shows, when that has changed.
  void UpdateScrollBar();
  // WM_VSCROLL (and EM_SCROLL, which has no thumb position).
  void OnVerticalScroll(WPARAM request);

  // The drag's scrolling: on while the pointer is distance pixels past the
  // top or bottom edge, the faster the further; off at distance 0.
  void DragScroll(int distance);
  void StopDragScroll();
  bool DragScrolling() const { return dragTimerOn_; }

 private:
  RowPosition ClampTop(RowPosition top);
  // Whether to is at most limit rows after (or before) from; rows tells how
  // many, negative when before.
  bool RowsBetween(RowPosition from, RowPosition to, int limit, int& rows);
  // Moves what shows by rows and draws only the rows that come into view.
  void ScrollShownRows(int rows);
  void OnThumb(WORD request, int position);

  trinoke::WrappedText& wrapped_;
  const TextLayout& layout_;
  TextSurface& surface_;
  std::function<void()> scrolled_;

  RowPosition top_;
  bool tracking_ = false;  // the user drags the scroll bar's thumb
  int shownMaximum_ = -1;  // what the scroll bar shows
  UINT shownPage_ = 0;
  int shownPosition_ = -1;
  bool dragTimerOn_ = false;
  UINT dragTimerInterval_ = 0;
};

}  // namespace win
