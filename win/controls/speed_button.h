#pragma once

#include <functional>

#include "win/controls/control.h"

namespace win {

// A tool button: pressed with the mouse only, it never takes the keyboard
// focus.
class TSpeedButton : public TControl {
 public:
  TSpeedButton(ControlParent& owner, const ControlDefinition& definition);

  std::function<void()> OnClick;
  void Click();

  bool NeedsFormBackground() const override { return true; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  bool PointerInside(LPARAM lParam) const;
  void SetPressed(bool pressed);

  bool tracking_ = false;
  bool pressed_ = false;
};

}  // namespace win
