#pragma once

#include <cstddef>

#include "core/wheel_steps.h"
#include "win/base/win32.h"
#include "win/text_view/text_commands.h"
#include "win/text_view/text_layout.h"
#include "win/text_view/text_model.h"
#include "win/text_view/text_scroller.h"
#include "win/text_view/text_surface.h"

namespace win {

// The text view's keys, mouse and wheel, as moves of the caret and the
// selection and as scrolls: the arrows and their kin, Ctrl+A and Ctrl+C,
// the click, the drag (scrolling past an edge), the double-click, the
// context menu and the wheel.
class TextInput {
 public:
  TextInput(TextModel& model, TextLayout& layout, TextScroller& scroller, TextSurface& surface, TextCommands& commands)
      : model_(model), layout_(layout), scroller_(scroller), surface_(surface), commands_(commands) {}

  void OnKeyDown(WPARAM key);
  void OnButtonDown(POINT point, bool shift);
  void OnMouseMove(POINT point);
  void OnButtonUp();
  // The drag ends without the button (the capture or the focus went).
  void EndDrag();
  void OnDragScrollTimer();
  void OnDoubleClick(POINT point);
  void OnContextMenu(LPARAM lParam);
  void OnMouseWheel(int delta);

 private:
  void MoveCaret(WPARAM key, bool shift, bool control);
  void SelectAll() { commands_.Select(0, model_.Length()); }
  // Where a drag puts the selection's end: the pointer's place, held to the
  // rows in view.
  void ExtendDragTo(POINT point);
  void TakeFocus();

  TextModel& model_;
  TextLayout& layout_;
  TextScroller& scroller_;
  TextSurface& surface_;
  TextCommands& commands_;

  bool dragging_ = false;
  POINT dragPoint_{};  // where the pointer was last seen while dragging
  trinoke::WheelSteps wheel_;
};

}  // namespace win
