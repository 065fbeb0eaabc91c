/*
 * Gives tests a memory bitmap that GDI draws into and whose pixels can be read straight from
 * memory, and uses it to copy a window's client area off the screen. The constructor, Read and the
 * destructor share one DIB section selected into one memory DC.
 */
#include "tests/support/pixel_canvas.h"

#include <cstdint>

namespace test_support {

PixelCanvas::PixelCanvas(int width, int height) : width_(width), height_(height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = bits;
  dc_ = CreateCompatibleDC(nullptr);
  if (dc_ != nullptr && bitmap_ != nullptr) previous_ = SelectObject(dc_, bitmap_);
}

PixelCanvas::~PixelCanvas() {
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  if (previous_ != nullptr) SelectObject(dc_, previous_);
  if (dc_ != nullptr) DeleteDC(dc_);
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

Picture PixelCanvas::Read() const {
  Picture picture{width_, height_, {}};
  if (bits_ == nullptr) return picture;
  // GDI may batch its drawing; the flush finishes it before the bits are read.
  GdiFlush();
  // The bitmap holds 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
  const auto* pixels = static_cast<const std::uint32_t*>(bits_);
  const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  picture.pixels.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    picture.pixels.push_back(RGB((pixels[i] >> 16) & 0xFF, (pixels[i] >> 8) & 0xFF, pixels[i] & 0xFF));
  return picture;
}

Picture ClientAreaOnScreen(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const PixelCanvas canvas(client.right, client.bottom);
  HDC screen = GetDC(nullptr);
  // CAPTUREBLT takes in layered windows lying over the area too.
  BitBlt(canvas.Dc(), 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY | CAPTUREBLT);
  ReleaseDC(nullptr, screen);
  return canvas.Read();
}

}  // namespace test_support
