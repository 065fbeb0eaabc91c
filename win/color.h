#pragma once

#include "core/color.h"
#include "win/win32.h"

namespace win {

// The screen colour of a TColor: system colours resolve through the
// system colour of their index.
COLORREF ToColorRef(trinoke::TColor color);

// A solid brush for one colour, replaced whenever the colour changes.
class SolidBrush {
 public:
  SolidBrush() = default;
  SolidBrush(const SolidBrush&) = delete;
  SolidBrush& operator=(const SolidBrush&) = delete;
  ~SolidBrush();

  HBRUSH Get(trinoke::TColor color);

 private:
  void Release();

  HBRUSH brush_ = nullptr;
  trinoke::TColor color_ = 0;
  bool owned_ = false;
};

}  // namespace win
