/*
 * Measures a font by selecting it into a screen DC, and reads its face name from the font object
 * itself; in both, a null font becomes the system font.
 */
#include "win/uia/font_metrics.h"

#include "win/base/scoped_calls.h"

namespace win::uia {
namespace {

HGDIOBJ FontOrSystemFont(HFONT font) {
  return font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT);
}

}  // namespace

FontMetrics MetricsOf(HFONT font) {
  FontMetrics metrics;
  const WindowDc screen(nullptr);
  if (screen.Dc() == nullptr) return metrics;
  TEXTMETRICW text{};
  int pixelsPerInch = 0;
  {
    const SelectedObject selected(screen.Dc(), FontOrSystemFont(font));
    if (GetTextMetricsW(screen.Dc(), &text) == FALSE) return metrics;
    pixelsPerInch = GetDeviceCaps(screen.Dc(), LOGPIXELSY);
  }
  metrics.weight = static_cast<int>(text.tmWeight);
  metrics.italic = text.tmItalic != 0;
  const int pixels = static_cast<int>(text.tmHeight - text.tmInternalLeading);
  // A point is 1/72 inch, so 16 pixels at 96 pixels per inch give 16 * 72.0 / 96 = 12 points.
  if (pixelsPerInch > 0) metrics.pointSize = pixels * 72.0 / pixelsPerInch;
  return metrics;
}

std::wstring FaceNameOf(HFONT font) {
  LOGFONTW logFont{};
  if (GetObjectW(FontOrSystemFont(font), sizeof logFont, &logFont) == 0) return {};
  return logFont.lfFaceName;
}

}  // namespace win::uia
