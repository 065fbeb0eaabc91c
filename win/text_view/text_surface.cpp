/*
 * Two pairs of flags stand between the callers and the window: a redraw asked for while drawing is
 * off is noted and reported once when drawing returns, and the caret is made, shown, hidden and
 * destroyed only when its flags say so.
 */
#include "win/text_view/text_surface.h"

#include "win/base/fault_injection.h"

namespace win {

bool TextSurface::SetDrawing(bool on) {
  redrawOn_ = on;
  if (!on || !redrawMissed_) return false;
  redrawMissed_ = false;
  return true;
}

void TextSurface::Redraw() {
  if (!redrawOn_) {
    redrawMissed_ = true;
    return;
  }
  if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

bool TextSurface::MakeCaret(int height) {
  if (!caretCreated_) {
    caretCreated_ = !faults::Strike(FaultPoint::Caret) && CreateCaret(window_, nullptr, 1, height) != FALSE;
    caretShown_ = false;
  }
  return caretCreated_;
}

void TextSurface::ShowCaretAt(int x, int y) {
  SetCaretPos(x, y);
  if (!caretShown_) caretShown_ = ShowCaret(window_) != FALSE;
}

void TextSurface::HideCaret() {
  // Hides add up in the system: a second one would need a second ShowCaret.
  if (!caretShown_) return;
  ::HideCaret(window_);
  caretShown_ = false;
}

void TextSurface::DestroyCaret() {
  if (!caretCreated_) return;
  ::DestroyCaret();
  caretCreated_ = caretShown_ = false;
}

}  // namespace win
