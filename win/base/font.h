#pragma once

#include <string>

#include "core/color.h"
#include "win/base/handle.h"

namespace win {

// What a control's text looks like: face, character set, character height in
// pixels (not cell height) and colour.
struct FontSpec {
  std::string face;
  BYTE charset = DEFAULT_CHARSET;
  int height = 12;
  trinoke::TColor color = trinoke::clWindowText;
};

// A GDI font made from a spec; the colour is drawn by the control. Raises
// when the system cannot make it.
OwnedFont MakeFont(const FontSpec& spec);

}  // namespace win
