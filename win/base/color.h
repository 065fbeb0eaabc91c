#pragma once

#include <optional>

#include "core/color.h"
#include "win/base/handle.h"

namespace win {

// The screen colour of a TColor: system colours resolve through the
// system colour of their index.
COLORREF ToColorRef(trinoke::TColor color);

// A solid brush for one colour, replaced whenever the colour changes.
class SolidBrush {
 public:
  // A brush of that colour for painting on dc. When the system can make no
  // brush, the DC's own brush is set to the colour and given instead: the
  // area is still painted in its colour, and the next call tries again.
  HBRUSH Get(trinoke::TColor color, HDC dc);

 private:
  std::optional<trinoke::TColor> color_;
  HBRUSH system_ = nullptr;  // the system's own, not ours to delete
  OwnedBrush owned_;
};

}  // namespace win
