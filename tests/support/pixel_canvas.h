#pragma once

#include "tests/support/picture_files.h"
#include "win/base/win32.h"

namespace test_support {

// A 32-bit top-down bitmap selected into a memory DC: a test draws into it,
// or copies the screen into it, and reads back what it holds as colours.
class PixelCanvas {
 public:
  PixelCanvas(int width, int height);
  PixelCanvas(const PixelCanvas&) = delete;
  PixelCanvas& operator=(const PixelCanvas&) = delete;
  ~PixelCanvas();

  // False when the system could not make the bitmap.
  bool Made() const { return bits_ != nullptr && previous_ != nullptr; }
  HDC Dc() const { return dc_; }
  // Every pixel as it stands once the drawing so far has reached the bitmap.
  Picture Read() const;

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  const void* bits_ = nullptr;
};

// A window's client area as the screen shows it (what a user sees there,
// windows above it included).
Picture ClientAreaOnScreen(HWND window);

}  // namespace test_support
