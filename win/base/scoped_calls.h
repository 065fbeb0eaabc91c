#pragma once

#include "win/base/fault_injection.h"
#include "win/base/win32.h"

namespace win {

// Paired calls of the system, each held by a scope object so that no path,
// normal or thrown, leaves the first half without the second.

// BeginPaint and EndPaint: the area is validated however the painting ends,
// so a failed paint cannot make the system ask for it again and again.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { EndPaint(window_, &paint_); }

  // nullptr when the system could not give one: nothing to paint on then.
  HDC Dc() const { return dc_; }
  const RECT& Area() const { return paint_.rcPaint; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
};

// GetDC and ReleaseDC; a null window means the screen.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  HDC Dc() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a DC for the scope, and the one before it put back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc != nullptr ? SelectObject(dc, object) : nullptr) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// OpenClipboard and CloseClipboard. Another program (a clipboard viewer, a
// tool reading what was copied) may hold the clipboard open for a moment:
// the copy asks again a few times, for at most about a fifth of a second,
// before it is given up.
class ClipboardScope {
 public:
  explicit ClipboardScope(HWND owner) : open_(!faults::Strike(FaultPoint::Clipboard) && Open(owner)) {}
  ClipboardScope(const ClipboardScope&) = delete;
  ClipboardScope& operator=(const ClipboardScope&) = delete;
  ~ClipboardScope() {
    if (open_) CloseClipboard();
  }
  // False when another program held the clipboard open all that time.
  bool IsOpen() const { return open_; }

 private:
  static bool Open(HWND owner) {
    constexpr int kAttempts = 20;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
      if (attempt > 0) Sleep(10);
      if (OpenClipboard(owner) != FALSE) return true;
    }
    return false;
  }

  bool open_;
};

// CoInitializeEx and CoUninitialize for a single-threaded apartment. COM is
// loaded from the system folder when the first scope needs it.
class ComScope {
 public:
  ComScope();
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope();

  // COM can be used on this thread: initialised here, or earlier in
  // another mode (which is then not ours to end).
  bool Usable() const { return usable_; }

 private:
  bool initialised_ = false;
  bool usable_ = false;
};

}  // namespace win
