#pragma once

#include <functional>

#include "win/controls/control.h"

namespace win {

// A push button. The character after "&" in its text is its accelerator.
class TButton : public TControl {
 public:
  TButton(ControlParent& owner, const ControlDefinition& definition);

  std::function<void()> OnClick;
  void Click();

  // The accelerator character in upper case, or 0.
  char Accelerator() const { return accelerator_; }

  bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  char accelerator_ = 0;
};

}  // namespace win
