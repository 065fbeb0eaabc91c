#pragma once

#include <string>

#include "core/color.h"
#include "win/win32.h"

namespace win {

// What a control's text looks like: face, character set, character height in
// pixels (not cell height) and colour.
struct FontSpec {
  std::string face;
  BYTE charset = DEFAULT_CHARSET;
  int height = 12;
  trinoke::TColor color = trinoke::clWindowText;
};

// A GDI font made from a spec; the colour is drawn by the control.
class Font {
 public:
  explicit Font(const FontSpec& spec);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  HFONT Handle() const { return handle_; }

 private:
  HFONT handle_ = nullptr;
};

}  // namespace win
