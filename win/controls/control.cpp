/*
 * Looks up colour and font at each call: the control's own if set, otherwise the owner's. A change
 * in the owner is therefore never copied here, only repainted through ParentChanged. The owner
 * must outlive the control.
 */
#include "win/controls/control.h"

namespace win {

TControl::TControl(ControlParent& owner, const ControlDefinition& definition)
    : owner_(owner),
      name_(definition.name),
      tabOrder_(definition.tabOrder),
      definedBounds_{definition.left, definition.top, definition.left + definition.width,
                     definition.top + definition.height},
      ownColor_(definition.color) {
  if (definition.font != nullptr) {
    ownFont_ = MakeFont(*definition.font);
    ownFontColor_ = definition.font->color;
  }
}

trinoke::TColor TControl::Color() const { return ownColor_ ? *ownColor_ : owner_.Color(); }

void TControl::SetColor(trinoke::TColor color) {
  // An unset colour equals none, so setting even the owner's present colour makes it the control's
  // own, which then stops following the owner.
  if (ownColor_ == color) return;
  ownColor_ = color;
  ColorsChanged();
}

trinoke::TColor TControl::FontColor() const { return ownFontColor_ ? *ownFontColor_ : owner_.FontColor(); }

void TControl::SetFontColor(trinoke::TColor color) {
  if (ownFontColor_ == color) return;
  ownFontColor_ = color;
  ColorsChanged();
}

std::string TControl::Text() const {
  const int length = GetWindowTextLengthA(Handle());
  // One byte more for the terminating null, which the resize below cuts off.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = GetWindowTextA(Handle(), text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

HFONT TControl::FontHandle() const { return ownFont_ ? ownFont_.Get() : owner_.FontHandle(); }

HBRUSH TControl::BackgroundBrush(HDC dc) { return brush_.Get(Color(), dc); }

bool TControl::Reflect(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

void TControl::ParentChanged() {
  // With both colours its own, the control shows neither of the owner's and needs no repaint.
  if (!ownColor_ || !ownFontColor_) ColorsChanged();
}

void TControl::ColorsChanged() {
  if (Handle() != nullptr) InvalidateRect(Handle(), nullptr, TRUE);
}

}  // namespace win
