/*
 * Puts up a real form with two text boxes and drives it the way a user would. The constructor
 * builds the form from its definition, finds both boxes and shows the window; Show then replaces
 * the first box's text. Activate has to come before Press, because injected keys go to whichever
 * window has the focus.
 */
#include "tests/win/text_box_form.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/texts.h"
#include "tests/support/key_input.h"
#include "tests/support/message_pump.h"

namespace win_test {
namespace {

// clang-format off
const std::array<win::ControlDefinition, 2> kControls{{
  {win::ControlKind::Memo, "Memo1", 16, 24, 553, 145, "Memo1", nullptr, trinoke::clBtnFace, 0},
  {win::ControlKind::Memo, "Memo2", 16, 192, 553, 89, "Memo2", nullptr, trinoke::clBtnFace, 1},
}};
// clang-format on

}  // namespace

// Modifiers go down before the key and come up after it in reverse order, so Control+Shift+key
// makes six events. They go in one SendInput call, which keeps other input from slipping in
// between. A failed assertion returns from Press only, and the calling test runs on.
void Press(WORD key, unsigned modifiers) {
  std::vector<INPUT> inputs;
  if ((modifiers & kControl) != 0) inputs.push_back(test_support::KeyInput(VK_CONTROL, false));
  if ((modifiers & kShift) != 0) inputs.push_back(test_support::KeyInput(VK_SHIFT, false));
  inputs.push_back(test_support::KeyInput(key, false));
  inputs.push_back(test_support::KeyInput(key, true));
  if ((modifiers & kShift) != 0) inputs.push_back(test_support::KeyInput(VK_SHIFT, true));
  if ((modifiers & kControl) != 0) inputs.push_back(test_support::KeyInput(VK_CONTROL, true));
  ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)), inputs.size());
}

TextBoxForm::TextBoxForm(const char* caption)
    : definition_{caption,
                  0,
                  0,
                  592,
                  423,
                  win::FontSpec{trinoke::texts::kWindowFontFace, SHIFTJIS_CHARSET, 12, trinoke::clWindowText},
                  trinoke::clBtnFace,
                  0,
                  kControls},
      form_(definition_),
      memo_(form_.Component<win::TMemo>("Memo1")),
      other_(form_.Component<win::TMemo>("Memo2")) {
  ShowWindow(form_.Handle(), SW_SHOWNOACTIVATE);
  UpdateWindow(form_.Handle());
}

void TextBoxForm::Show(std::string_view text) {
  // Lives until the function returns, so clearing, appending and moving the caret all fall within
  // one update.
  const win::TMemoUpdate updating{&memo_};
  memo_.Clear();
  memo_.AppendLines(std::string(text));
  memo_.CaretToStart();
}

void TextBoxForm::Activate() {
  ShowWindow(form_.Handle(), SW_SHOW);
  SetForegroundWindow(form_.Handle());
  ASSERT_TRUE(test_support::PumpUntil([&] { return GetForegroundWindow() == form_.Handle(); }));
  SetFocus(Memo());
  ASSERT_TRUE(test_support::PumpUntil([&] { return GetFocus() == Memo(); }));
}

}  // namespace win_test
