#pragma once

#include "win/base/win32.h"

namespace win {

// The window the text view shows in, as its parts draw on it: the handle
// while the window exists, whether drawing is held (WM_SETREDRAW), the
// focus and the system caret.
class TextSurface {
 public:
  HWND Window() const { return window_; }
  void Attach(HWND window) { window_ = window; }
  void Detach() { window_ = nullptr; }
  // Between WM_CREATE and WM_DESTROY.
  bool Created() const { return created_; }
  void SetCreated(bool created) { created_ = created; }

  // While drawing is off, a box that is emptied and filled again shows only
  // the result.
  bool Drawing() const { return redrawOn_; }
  // Drawing on again: true when something was to be drawn meanwhile.
  bool SetDrawing(bool on);
  // The whole text area drawn afresh, now or once drawing is on again.
  void Redraw();

  bool Focused() const { return focused_; }
  void SetFocused(bool focused) { focused_ = focused; }

  // The system caret, made on first use at the line height; false when the
  // system cannot make it.
  bool MakeCaret(int height);
  void ShowCaretAt(int x, int y);
  void HideCaret();
  bool CaretShown() const { return caretShown_; }
  // Gone, to be made again (with the focus back, or for another font).
  void DestroyCaret();

 private:
  HWND window_ = nullptr;
  bool created_ = false;
  bool redrawOn_ = true;
  bool redrawMissed_ = false;
  bool focused_ = false;
  bool caretCreated_ = false;
  bool caretShown_ = false;
};

}  // namespace win
