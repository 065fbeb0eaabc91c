#pragma once

#include <optional>
#include <string>

#include "core/color.h"
#include "win/base/color.h"
#include "win/base/font.h"
#include "win/controls/control_parent.h"
#include "win/controls/form_definition.h"
#include "win/controls/window.h"

namespace win {

// What every control of a form shares: its name, its place in the Tab cycle,
// and a font and background colour that are either its own or its parent's.
class TControl : public Window {
 public:
  const std::string& Name() const { return name_; }
  int TabOrder() const { return tabOrder_; }
  ControlParent& Owner() const { return owner_; }

  trinoke::TColor Color() const;
  void SetColor(trinoke::TColor color);
  trinoke::TColor FontColor() const;
  void SetFontColor(trinoke::TColor color);

  std::string Text() const;

  // A notification the form received for this control (WM_COMMAND,
  // WM_CTLCOLORSTATIC, WM_CTLCOLOREDIT), handed back to it.
  virtual bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

  // The form paints its background under this control: it draws on the
  // form's surface (labels, tool buttons) rather than covering it with an
  // opaque window of its own (text boxes, the push button).
  virtual bool NeedsFormBackground() const { return false; }

  // The form's colour or font changed.
  virtual void ParentChanged();

 protected:
  TControl(ControlParent& owner, const ControlDefinition& definition);

  HFONT FontHandle() const;
  HBRUSH BackgroundBrush(HDC dc);
  RECT DefinedBounds() const { return definedBounds_; }
  virtual void ColorsChanged();

 private:
  ControlParent& owner_;
  std::string name_;
  int tabOrder_;
  RECT definedBounds_;
  OwnedFont ownFont_;  // none: the parent's
  std::optional<trinoke::TColor> ownColor_;
  std::optional<trinoke::TColor> ownFontColor_;
  SolidBrush brush_;
};

}  // namespace win
