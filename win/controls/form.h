#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/color.h"
#include "core/exceptions.h"
#include "core/texts.h"
#include "win/base/font.h"
#include "win/controls/control_parent.h"
#include "win/controls/form_definition.h"
#include "win/controls/window.h"

namespace win {

class TControl;

// A fixed-size top-level window built from a window definition. It owns its
// controls, its focus and its keyboard rules: the system's dialog manager is
// not used, since it would close the window on Esc in a multi-line edit and
// leave Tab to a WM_NEXTDLGCTL that a plain window ignores.
class TForm : public Window, public ControlParent {
 public:
  explicit TForm(const FormDefinition& definition);
  ~TForm() override;

  std::function<void()> OnCreate;
  void RunCreateEvent();

  // Centres the whole window on the primary screen and shows it.
  void ShowFirstTime(int showCommand);
  void Close();

  // Applies the window's keyboard rules to a message about to be dispatched;
  // true when it was handled here.
  bool PreTranslateMessage(const MSG& message);

  HWND Handle() const override { return Window::Handle(); }
  trinoke::TColor Color() const override { return color_; }
  void SetColor(trinoke::TColor color);
  HFONT FontHandle() const override { return font_.Get(); }
  trinoke::TColor FontColor() const override { return fontSpec_.color; }

  // The control of that name, letter case ignored; nullptr when none.
  TControl* FindComponent(std::string_view name) const;

  template <typename Control>
  Control& Component(std::string_view name) const {
    auto* control = dynamic_cast<Control*>(FindComponent(name));
    if (control == nullptr) throw trinoke::Exception(trinoke::texts::kMissingControl);
    return *control;
  }

  // Paints the window's background in place of the plain colour; returns
  // false to fall back to the colour.
  std::function<bool(HDC, const RECT&)> BackgroundPainter;
  // What BackgroundPainter paints has changed: the window is drawn again.
  void BackgroundChanged();

  void SetMainForm(bool isMain) { isMain_ = isMain; }
  void SelectNext(bool forward);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<TControl*> TabCycle() const;
  void RestoreFocus();
  void EraseBackground(HDC dc);
  bool PressAccelerator(char key);

  FontSpec fontSpec_;
  OwnedFont font_;
  OwnedIcon bigIcon_;
  OwnedIcon smallIcon_;
  trinoke::TColor color_;
  std::vector<std::unique_ptr<TControl>> controls_;
  HWND lastFocus_ = nullptr;
  bool isMain_ = false;
};

}  // namespace win
