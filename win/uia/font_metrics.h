#pragma once

#include <string>

#include "win/base/win32.h"

namespace win::uia {

// What a reader is told of the font the text is drawn in (the system font
// when the box has none), as the screen's DC measures it.
struct FontMetrics {
  double pointSize = 0;  // the characters' height without the room above accents
  int weight = FW_NORMAL;
  bool italic = false;
};
FontMetrics MetricsOf(HFONT font);
std::wstring FaceNameOf(HFONT font);

}  // namespace win::uia
