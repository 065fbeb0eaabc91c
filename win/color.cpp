/*
 * Resolves colours for GDI and keeps a single brush for the last colour asked for, made again only
 * when another colour comes.
 */
#include "win/color.h"

namespace win {

COLORREF ToColorRef(trinoke::TColor color) {
  if (trinoke::IsSystemColor(color)) return GetSysColor(trinoke::SystemColorIndex(color));
  return static_cast<COLORREF>(color & 0x00FFFFFFu);
}

SolidBrush::~SolidBrush() { Release(); }

void SolidBrush::Release() {
  // A system colour's brush belongs to the system and must not be deleted; owned_ is set only for
  // brushes made here.
  if (owned_ && brush_ != nullptr) DeleteObject(brush_);
  brush_ = nullptr;
  owned_ = false;
}

HBRUSH SolidBrush::Get(trinoke::TColor color) {
  if (brush_ != nullptr && color == color_) return brush_;
  Release();
  color_ = color;
  // The system's own brushes follow a change of the system colours.
  HBRUSH system = trinoke::IsSystemColor(color) ? GetSysColorBrush(trinoke::SystemColorIndex(color)) : nullptr;
  if (system != nullptr) {
    brush_ = system;
  } else {
    brush_ = CreateSolidBrush(ToColorRef(color));
    owned_ = true;
  }
  return brush_;
}

}  // namespace win
