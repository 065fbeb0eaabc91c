#pragma once

#include "win/base/win32.h"

namespace win {

// Owns one HWND. Windows of our own classes hook themselves up at
// WM_NCCREATE through GWLP_USERDATA; system controls (EDIT, STATIC, BUTTON)
// carry the pointer there too, so the parent can reflect its notifications.
class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND Handle() const { return handle_; }

  // The object behind a handle, or nullptr for a window that is not ours.
  static Window* FromHandle(HWND handle);

 protected:
  Window() = default;

  // Both raise when the system cannot create the window.
  // Creates a window of a class registered with StaticWindowProc.
  void CreateOwnClassWindow(const char* className, DWORD exStyle, DWORD style, const RECT& bounds, HWND parent,
                            const char* text);
  // Creates a system control and attaches this object to it.
  void CreateSystemControl(const char* className, DWORD exStyle, DWORD style, const RECT& bounds, HWND parent, int id,
                           const char* text);

  static void RegisterOwnClass(const char* className, UINT classStyle, HBRUSH background, HICON icon);

  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK StaticWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  void Detach();

  HWND handle_ = nullptr;
  bool ownClass_ = false;
};

}  // namespace win
