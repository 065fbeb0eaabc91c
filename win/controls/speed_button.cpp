/*
 * Draws a push button in a window class of its own and turns mouse messages into clicks. A left
 * press captures the mouse and starts tracking; until the release the button looks pressed only
 * while the pointer is over it, and only a release inside runs OnClick. Losing the capture ends
 * the tracking without a click.
 */
#include "win/controls/speed_button.h"

#include <string>

#include "win/base/scoped_calls.h"

namespace win {
namespace {
constexpr char kToolButtonClassName[] = "TrinokeToolButton";
}

TSpeedButton::TSpeedButton(ControlParent& owner, const ControlDefinition& definition) : TControl(owner, definition) {
  RegisterOwnClass(kToolButtonClassName, 0, nullptr, nullptr);
  CreateOwnClassWindow(kToolButtonClassName, 0, WS_CHILD | WS_VISIBLE, DefinedBounds(), owner.Handle(),
                       definition.text);
}

void TSpeedButton::Click() {
  if (OnClick) OnClick();
}

bool TSpeedButton::PointerInside(LPARAM lParam) const {
  RECT client;
  GetClientRect(Handle(), &client);
  // Under capture the pointer may be left of or above the button, so the coordinates are signed: 3
  // pixels to the left arrives as 65533 and the cast makes it -3.
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  return PtInRect(&client, point) != FALSE;
}

void TSpeedButton::SetPressed(bool pressed) {
  // Mouse moves call this repeatedly; only a real change costs a repaint.
  if (pressed == pressed_) return;
  pressed_ = pressed;
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TSpeedButton::Paint() {
  const PaintScope paint(Handle());
  HDC dc = paint.Dc();
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(Handle(), &client);
  DrawFrameControl(dc, &client, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed_ ? DFCS_PUSHED : 0));
  const std::string text = Text();
  const SelectedObject font(dc, FontHandle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  RECT textArea = client;
  // The caption moves with the face, one pixel right and down.
  if (pressed_) OffsetRect(&textArea, 1, 1);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT TSpeedButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Claims the erasing as done: Paint covers the whole client area, and erasing first would
      // flicker.
      return 1;
    case WM_LBUTTONDOWN:
      tracking_ = true;
      SetCapture(Handle());
      SetPressed(true);
      return 0;
    case WM_MOUSEMOVE:
      if (tracking_) SetPressed(PointerInside(lParam));
      return 0;
    case WM_LBUTTONUP: {
      if (!tracking_) return 0;
      // ReleaseCapture sends WM_CAPTURECHANGED before it returns, so the state is settled first.
      // Click comes last, so its handler runs with the button raised and the mouse free.
      tracking_ = false;
      const bool inside = PointerInside(lParam);
      SetPressed(false);
      ReleaseCapture();
      if (inside) Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      tracking_ = false;
      SetPressed(false);
      return 0;
    default:
      return TControl::HandleMessage(message, wParam, lParam);
  }
}

}  // namespace win
