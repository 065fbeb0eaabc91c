#pragma once

#include "win/uia/accessible_text.h"

namespace win::uia {

class ElementProvider;

// The UI Automation side of one text box, kept by the box: it hands out the
// box's element when a client asks the window for it, and tells listening
// clients when the caret, the selection or the text change. Nothing is made
// or loaded until a client first asks, so a run without assistive tools
// pays one test of a pointer per change.
class AccessibleTextHost {
 public:
  explicit AccessibleTextHost(AccessibleText& text);
  AccessibleTextHost(const AccessibleTextHost&) = delete;
  AccessibleTextHost& operator=(const AccessibleTextHost&) = delete;
  ~AccessibleTextHost();

  // WM_GETOBJECT: true, with the answer, when it asks for the UI Automation
  // element; other object ids are the system's to answer.
  bool AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result);

  void SelectionChanged();
  void TextChanged();
  // While held (the box is not drawn), a change of the text is told once,
  // when it is let go.
  void Hold(bool held);

  // WM_DESTROY: clients still holding the element get
  // UIA_E_ELEMENTNOTAVAILABLE from now on.
  void WindowDestroyed(HWND window);

 private:
  void Raise(int event);
  void Disconnect();

  AccessibleText& text_;
  ElementProvider* element_ = nullptr;
  bool held_ = false;
  bool textChangedWhileHeld_ = false;
};

}  // namespace win::uia
