#include "win/controls/form.h"

#include <algorithm>
#include <cctype>

#include "win/base/color.h"
#include "win/base/key_state.h"
#include "win/controls/button.h"
#include "win/controls/control.h"
#include "win/controls/label.h"
#include "win/controls/memo.h"
#include "win/controls/speed_button.h"

namespace win {
namespace {

constexpr char kClassName[] = "TrinokeForm";
// A single fixed border with system menu and minimise box. Without
// WS_MAXIMIZEBOX the system shows its maximise button disabled. The form
// does not clip its children: a transparent label shows the form's surface.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;
constexpr DWORD kExStyle = WS_EX_WINDOWEDGE;

std::unique_ptr<TControl> MakeControl(TForm& form, const ControlDefinition& definition) {
  switch (definition.kind) {
    case ControlKind::Label:
      return std::make_unique<TLabel>(form, definition);
    case ControlKind::Memo:
      return std::make_unique<TMemo>(form, definition);
    case ControlKind::Button:
      return std::make_unique<TButton>(form, definition);
    case ControlKind::SpeedButton:
      return std::make_unique<TSpeedButton>(form, definition);
  }
  return nullptr;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// An icon that cannot be loaded leaves the system's application icon in
// the title bar: the window works without its own.
OwnedIcon LoadIconOfSize(int resource, int size) {
  if (resource == 0) return OwnedIcon();
  return OwnedIcon(static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(resource), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

}  // namespace

TForm::TForm(const FormDefinition& definition)
    : fontSpec_(definition.font), font_(MakeFont(definition.font)), color_(definition.color) {
  RegisterOwnClass(kClassName, 0, nullptr, nullptr);
  RECT frame{0, 0, definition.clientWidth, definition.clientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const RECT bounds{definition.left, definition.top, definition.left + (frame.right - frame.left),
                    definition.top + (frame.bottom - frame.top)};
  CreateOwnClassWindow(kClassName, kExStyle, kStyle, bounds, nullptr, definition.caption);

  bigIcon_ = LoadIconOfSize(definition.iconResource, 32);
  smallIcon_ = LoadIconOfSize(definition.iconResource, 16);
  if (bigIcon_) SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.Get()));
  if (smallIcon_) SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.Get()));

  for (const ControlDefinition& control : definition.controls) controls_.push_back(MakeControl(*this, control));
}

TForm::~TForm() {
  // The window goes before the icons it shows and the controls it holds.
  if (Handle() != nullptr) DestroyWindow(Handle());
}

void TForm::RunCreateEvent() {
  if (OnCreate) OnCreate();
}

void TForm::ShowFirstTime(int showCommand) {
  // The whole window, frame included, on the whole primary screen (not its
  // work area); the stored position is overridden.
  RECT window;
  GetWindowRect(Handle(), &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  SetWindowPos(Handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(Handle(), showCommand);
  UpdateWindow(Handle());
}

void TForm::Close() {
  if (Handle() != nullptr) SendMessageA(Handle(), WM_CLOSE, 0, 0);
}

void TForm::SetColor(trinoke::TColor color) {
  if (color == color_) return;
  color_ = color;
  for (const auto& control : controls_) control->ParentChanged();
  BackgroundChanged();
}

void TForm::BackgroundChanged() {
  // The form does not clip its children: the labels and tool buttons drawn
  // on its surface are drawn again over the new background. The opaque
  // windows, which the form's background leaves out, take their colours
  // from the form: their insides are drawn again, not their frames (a text
  // box's edge and scroll bar, which cost Wine more to draw than the text,
  // about 8 ms a box).
  // (A window not made yet has nothing to draw: without one RedrawWindow
  // would draw the desktop again.)
  if (Handle() == nullptr) return;
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN);
  for (const auto& control : controls_)
    if (control->Handle() != nullptr)
      RedrawWindow(control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

TControl* TForm::FindComponent(std::string_view name) const {
  for (const auto& control : controls_)
    if (EqualIgnoringCase(control->Name(), name)) return control.get();
  return nullptr;
}

std::vector<TControl*> TForm::TabCycle() const {
  std::vector<TControl*> cycle;
  for (const auto& control : controls_)
    if (control->TabOrder() >= 0) cycle.push_back(control.get());
  std::stable_sort(cycle.begin(), cycle.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
  return cycle;
}

void TForm::SelectNext(bool forward) {
  const std::vector<TControl*> cycle = TabCycle();
  if (cycle.empty()) return;
  HWND focus = GetFocus();
  auto current = std::find_if(cycle.begin(), cycle.end(), [focus](TControl* c) { return c->Handle() == focus; });
  std::size_t next = 0;
  if (current == cycle.end()) {
    next = forward ? 0 : cycle.size() - 1;
  } else {
    const std::size_t index = static_cast<std::size_t>(current - cycle.begin());
    next = forward ? (index + 1) % cycle.size() : (index + cycle.size() - 1) % cycle.size();
  }
  SetFocus(cycle[next]->Handle());
}

void TForm::RestoreFocus() {
  if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(Handle(), lastFocus_)) {
    SetFocus(lastFocus_);
    return;
  }
  const std::vector<TControl*> cycle = TabCycle();
  if (!cycle.empty()) SetFocus(cycle.front()->Handle());
}

bool TForm::PressAccelerator(char key) {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  for (const auto& control : controls_) {
    auto* button = dynamic_cast<TButton*>(control.get());
    if (button != nullptr && button->Accelerator() == upper && IsWindowEnabled(button->Handle())) {
      button->Click();
      return true;
    }
  }
  return false;
}

bool TForm::PreTranslateMessage(const MSG& message) {
  if (message.hwnd != Handle() && !IsChild(Handle(), message.hwnd)) return false;
  const bool shift = KeyHeld(VK_SHIFT);
  const bool control = KeyHeld(VK_CONTROL);
  const bool alt = KeyHeld(VK_MENU);

  if (message.message == WM_SYSKEYDOWN) {
    // Alt plus a button's accelerator presses it whichever control has the
    // focus. Swallowing the key also keeps the system from beeping at it.
    const auto key = static_cast<int>(message.wParam);
    if (!control && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')))
      return PressAccelerator(static_cast<char>(key));
    return false;
  }
  if (message.message != WM_KEYDOWN) return false;

  const auto key = static_cast<int>(message.wParam);
  if (key == VK_TAB && !control && !alt) {
    SelectNext(!shift);
    return true;
  }

  auto* focused = dynamic_cast<TButton*>(dynamic_cast<TControl*>(Window::FromHandle(GetFocus())));
  if (focused == nullptr || focused->Handle() != message.hwnd) return false;
  // A focused push button: the keys a dialog gives it, without the dialog
  // manager. Space is the button's own.
  switch (key) {
    case VK_RETURN:
      focused->Click();
      return true;
    case VK_ESCAPE:
      if (shift || control || alt) return false;
      focused->Click();
      return true;
    case VK_RIGHT:
    case VK_DOWN:
      SelectNext(true);
      return true;
    case VK_LEFT:
    case VK_UP:
      SelectNext(false);
      return true;
    default:
      if (!control && !alt && key >= 'A' && key <= 'Z' && focused->Accelerator() == static_cast<char>(key)) {
        focused->Click();
        return true;
      }
      return false;
  }
}

void TForm::EraseBackground(HDC dc) {
  RECT client;
  GetClientRect(Handle(), &client);
  // The opaque windows (text boxes, push button) paint themselves: leaving
  // them out keeps them from flickering when the form repaints.
  const int saved = SaveDC(dc);
  for (const auto& control : controls_) {
    if (control->NeedsFormBackground()) continue;
    RECT bounds;
    GetWindowRect(control->Handle(), &bounds);
    MapWindowPoints(nullptr, Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    ExcludeClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  }
  if (!BackgroundPainter || !BackgroundPainter(dc, client)) {
    SolidBrush brush;
    FillRect(dc, &client, brush.Get(color_, dc));
  }
  RestoreDC(dc, saved);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      EraseBackground(reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_COMMAND:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: {
      auto* child = dynamic_cast<TControl*>(Window::FromHandle(reinterpret_cast<HWND>(lParam)));
      LRESULT result = 0;
      if (child != nullptr && child->Reflect(message, wParam, lParam, result)) return result;
      break;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Handle(), focus)) lastFocus_ = focus;
      } else if (HIWORD(wParam) == 0) {
        RestoreFocus();
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus();
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // The window has one size: a double-click on the title bar does nothing.
      if (wParam == HTCAPTION) return 0;
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MAXIMIZE || (wParam & 0xFFF0) == SC_SIZE) return 0;
      break;
    case WM_CLOSE:
      DestroyWindow(Handle());
      return 0;
    case WM_DESTROY:
      if (isMain_) PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return Window::HandleMessage(message, wParam, lParam);
}

}  // namespace win
