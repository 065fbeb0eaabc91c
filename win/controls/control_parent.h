#pragma once

#include "core/color.h"
#include "win/base/win32.h"

namespace win {

// What a control asks of the window it stands on: the window its own is a
// child of, and the colour, font and font colour it shows while it has none
// of its own. The form is one; a control knows no more of it than this.
class ControlParent {
 public:
  virtual HWND Handle() const = 0;
  virtual trinoke::TColor Color() const = 0;
  virtual HFONT FontHandle() const = 0;
  virtual trinoke::TColor FontColor() const = 0;

 protected:
  // A control never deletes its parent through this.
  ~ControlParent() = default;
};

}  // namespace win
