#pragma once

#include <string_view>

#include "win/controls/control.h"

namespace win {

// A text on the form's surface that sizes itself to its text, its left and
// top edges fixed. It is a real STATIC child, so a screen reader reads its
// text with WM_GETTEXT.
class TLabel : public TControl {
 public:
  TLabel(ControlParent& owner, const ControlDefinition& definition);

  void SetCaption(std::string_view text);
  std::string Caption() const { return Text(); }

  // A transparent label paints no background: what lies behind it shows.
  void SetTransparent(bool transparent);
  bool Transparent() const { return transparent_; }

  bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool NeedsFormBackground() const override { return true; }

 protected:
  void ColorsChanged() override;

 private:
  void AdjustSize(std::string_view text);
  // The size of a line of text in the label's font, measured in the
  // window's DC (the screen's for none).
  SIZE MeasureText(HWND window, std::string_view text) const;
  // Repaints the form under the label, so a transparent label leaves no
  // stale pixels of its earlier text.
  void RepaintBackground(const RECT& area);

  bool transparent_ = false;
};

}  // namespace win
