/*
 * Keeps a STATIC child as large as its text. A new caption is measured in the label's font, the
 * window is resized from its fixed top left corner, and the owner is redrawn wherever the label
 * was or now is. The STATIC draws the text itself and gets its colours from Reflect when it
 * paints, so a change of colour or transparency needs only a repaint.
 */
#include "win/controls/label.h"

#include <string>

#include "win/base/scoped_calls.h"

namespace win {

TLabel::TLabel(ControlParent& owner, const ControlDefinition& definition) : TControl(owner, definition) {
  // Made at the size of its text: sizing it afterwards would cost a move.
  RECT bounds = DefinedBounds();
  // No window exists yet, so the screen's DC serves. A null text counts as empty, since a
  // string_view cannot be built from null.
  const SIZE size = MeasureText(nullptr, definition.text != nullptr ? definition.text : "");
  bounds.right = bounds.left + size.cx;
  bounds.bottom = bounds.top + size.cy;
  CreateSystemControl("STATIC", 0, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, bounds, owner.Handle(), 0,
                      definition.text);
  SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
}

void TLabel::SetCaption(std::string_view text) {
  // SetWindowTextA needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  SetWindowTextA(Handle(), copy.c_str());
  AdjustSize(copy);
}

void TLabel::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  ColorsChanged();
}

void TLabel::ColorsChanged() {
  RECT bounds;
  GetWindowRect(Handle(), &bounds);
  // The rectangle goes in as two corner points, from screen to the owner's client coordinates,
  // which RedrawWindow expects.
  MapWindowPoints(nullptr, Owner().Handle(), reinterpret_cast<POINT*>(&bounds), 2);
  RepaintBackground(bounds);
}

bool TLabel::Reflect(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
  if (message != WM_CTLCOLORSTATIC) return false;
  HDC dc = reinterpret_cast<HDC>(wParam);
  SetTextColor(dc, ToColorRef(FontColor()));
  if (transparent_) {
    SetBkMode(dc, TRANSPARENT);
    // The null brush fills nothing, so the owner's pixels stay behind the text.
    result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
  } else {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, ToColorRef(Color()));
    result = reinterpret_cast<LRESULT>(BackgroundBrush(dc));
  }
  return true;
}

SIZE TLabel::MeasureText(HWND window, std::string_view text) const {
  const WindowDc windowDc(window);
  HDC dc = windowDc.Dc();
  const SelectedObject font(dc, FontHandle());
  RECT measured{0, 0, 0, 0};
  if (text.empty()) {
    // An empty label keeps the height of a line of its font.
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    measured.bottom = metrics.tmHeight;
  } else {
    DrawTextA(dc, text.data(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
  }
  return {measured.right, measured.bottom};
}

void TLabel::AdjustSize(std::string_view text) {
  RECT old;
  GetWindowRect(Handle(), &old);
  MapWindowPoints(nullptr, Owner().Handle(), reinterpret_cast<POINT*>(&old), 2);

  const SIZE size = MeasureText(Handle(), text);
  if (size.cx == old.right - old.left && size.cy == old.bottom - old.top) {
    // The label repaints itself, background included, for its new text;
    // only a transparent one needs the form under it drawn afresh.
    if (transparent_) RepaintBackground(old);
    return;
  }
  // Drawing is held back here because the single repaint below covers both sizes.
  SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  RECT now{old.left, old.top, old.left + size.cx, old.top + size.cy};
  RECT both;
  // The union keeps the strip a shorter text gives up: at left 10, shrinking from 80 to 50 pixels
  // wide, the repaint still runs from 10 to 90.
  UnionRect(&both, &old, &now);
  RepaintBackground(both);
}

void TLabel::RepaintBackground(const RECT& area) {
  RedrawWindow(Owner().Handle(), &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace win
