/*
 * Turns a TColor into the COLORREF that GDI takes, and keeps one brush that is replaced only when
 * a different colour is asked for.
 */
#include "win/base/color.h"

namespace win {

COLORREF ToColorRef(trinoke::TColor color) {
  if (trinoke::IsSystemColor(color)) return GetSysColor(trinoke::SystemColorIndex(color));
  return static_cast<COLORREF>(color & 0x00FFFFFFu);
}

HBRUSH SolidBrush::Get(trinoke::TColor color, HDC dc) {
  if (color_ != color) {
    color_ = color;
    // Deletes the brush made for the previous colour, so a caller must not keep using it past this
    // call.
    owned_.Reset();
    // The system's own brushes follow a change of the system colours.
    system_ = trinoke::IsSystemColor(color) ? GetSysColorBrush(trinoke::SystemColorIndex(color)) : nullptr;
  }
  if (system_ != nullptr) return system_;
  if (!owned_) owned_ = OwnedBrush(CreateSolidBrush(ToColorRef(color)));
  if (owned_) return owned_.Get();
  SetDCBrushColor(dc, ToColorRef(color));
  return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

}  // namespace win
