#pragma once

#include <string_view>

#include "win/base/win32.h"
#include "win/controls/form.h"
#include "win/controls/memo.h"

namespace win_test {

enum Modifiers : unsigned { kNone = 0, kShift = 1, kControl = 2 };

// A key through the system's input queue, as the user's arrive.
void Press(WORD key, unsigned modifiers = kNone);

// The stage of the text view's tests: a form of the main window's size with
// its first two text boxes, shown without taking the focus.
class TextBoxForm {
 protected:
  explicit TextBoxForm(const char* caption);

  HWND Memo() const { return memo_.Handle(); }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessageA(Memo(), message, wParam, lParam);
  }
  // What a refresh does with a day's text.
  void Show(std::string_view text);
  // The form in the foreground and the first box focused, so keys reach it.
  void Activate();

  win::FormDefinition definition_;
  win::TForm form_;
  win::TMemo& memo_;
  win::TMemo& other_;
};

}  // namespace win_test
