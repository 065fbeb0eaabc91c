#include "win/controls/window.h"

#include <exception>

#include "core/exceptions.h"
#include "core/texts.h"
#include "win/base/fault_injection.h"
#include "win/controls/application.h"

namespace win {

Window::~Window() {
  // A child's handle is gone already when its parent was destroyed first.
  if (handle_ != nullptr && IsWindow(handle_) && FromHandle(handle_) == this) {
    HWND handle = handle_;
    Detach();
    DestroyWindow(handle);
  }
}

Window* Window::FromHandle(HWND handle) {
  if (handle == nullptr) return nullptr;
  return reinterpret_cast<Window*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
}

void Window::RegisterOwnClass(const char* className, UINT classStyle, HBRUSH background, HICON icon) {
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (GetClassInfoExA(instance, className, &existing)) return;
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = classStyle;
  windowClass.lpfnWndProc = &Window::StaticWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = background;
  windowClass.hIcon = icon;
  windowClass.hIconSm = icon;
  windowClass.lpszClassName = className;
  RegisterClassExA(&windowClass);
}

namespace {

HWND CreateWindowOrFail(DWORD exStyle, const char* className, const char* text, DWORD style, const RECT& bounds,
                        HWND parent, HMENU id, void* creator) {
  if (faults::Strike(FaultPoint::Window)) return nullptr;
  return CreateWindowExA(exStyle, className, text, style, bounds.left, bounds.top, bounds.right - bounds.left,
                         bounds.bottom - bounds.top, parent, id, GetModuleHandleA(nullptr), creator);
}

}  // namespace

void Window::CreateOwnClassWindow(const char* className, DWORD exStyle, DWORD style, const RECT& bounds, HWND parent,
                                  const char* text) {
  ownClass_ = true;
  // The handle arrives at WM_NCCREATE; a window that fails later in its
  // creation has been destroyed again by then.
  if (CreateWindowOrFail(exStyle, className, text, style, bounds, parent, nullptr, this) == nullptr ||
      handle_ == nullptr)
    throw trinoke::Exception(trinoke::texts::kWindowNotCreated);
}

void Window::CreateSystemControl(const char* className, DWORD exStyle, DWORD style, const RECT& bounds, HWND parent,
                                 int id, const char* text) {
  handle_ = CreateWindowOrFail(exStyle, className, text, style, bounds, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr);
  if (handle_ == nullptr) throw trinoke::Exception(trinoke::texts::kWindowNotCreated);
  SetWindowLongPtrA(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void Window::Detach() {
  if (handle_ != nullptr && !ownClass_) SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
  handle_ = nullptr;
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::StaticWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    window->handle_ = handle;
    SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  Window* window = FromHandle(handle);
  if (window == nullptr) return DefWindowProcA(handle, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    LRESULT result = window->HandleMessage(message, wParam, lParam);
    SetWindowLongPtrA(handle, GWLP_USERDATA, 0);
    window->handle_ = nullptr;
    return result;
  }
  // An exception never leaves a window procedure: the system's frames
  // between here and the message loop cannot carry it.
  try {
    return window->HandleMessage(message, wParam, lParam);
  } catch (...) {
    // A paint that failed before it validated its area would be asked for
    // again at once, and fail again, with a new box each time.
    if (message == WM_PAINT) ValidateRect(handle, nullptr);
    Application.HandleException(std::current_exception());
    return 0;
  }
}

}  // namespace win
