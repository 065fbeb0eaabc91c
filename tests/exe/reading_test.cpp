// Reading a day as the user does, with the real mouse: a drag held past the
// bottom of a box scrolls on and selects only what shows, and what is then
// copied is what was seen selected.
#include <gtest/gtest.h>

#include <string>

#include "tests/exe/program_driver.h"
#include "win/win32.h"

namespace {

using exe_test::MainWindow;
using exe_test::Program;
using exe_test::Sandbox;
using exe_test::WaitUntil;

LRESULT Ask(HWND box, UINT message, WPARAM wParam = 0) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(box, message, wParam, 0, SMTO_ABORTIFHUNG, 5000, &answer)) return -1;
  return static_cast<LRESULT>(answer);
}

// Small texts only: EM_GETSEL answers 16-bit offsets across processes.
std::pair<WORD, WORD> SelectionOf(HWND box) {
  const auto both = static_cast<DWORD>(Ask(box, EM_GETSEL));
  return {LOWORD(both), HIWORD(both)};
}

POINT OnScreen(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

std::string Numbered(int count) {
  std::string text;
  for (int line = 1; line <= count; ++line) text += "line " + std::to_string(line) + "\r\n";
  return text;
}

TEST(Reading, ADragHeldBelowTheBoxScrollsOnAndCopiesOnlyWhatWasShownSelected) {
  Sandbox sandbox;
  const std::string day = Numbered(200);
  sandbox.WriteDayFile(exe_test::Today(), day);
  Program program(sandbox);
  const MainWindow main(program, program.ShownMainWindow());
  program.Activate();
  const HWND box = main.memo1;
  ASSERT_TRUE(program.FocusComesTo(box));

  RECT client{};
  GetClientRect(box, &client);
  const POINT start = OnScreen(box, {30, 5});
  const POINT below = OnScreen(box, {30, client.bottom + 12});
  exe_test::PressButtonAt(start);
  exe_test::MoveHeldButtonTo(OnScreen(box, {30, client.bottom / 2}));
  exe_test::MoveHeldButtonTo(below);
  // The pointer rests below the box: the text scrolls on by itself.
  ASSERT_TRUE(WaitUntil([&] { return Ask(box, EM_GETFIRSTVISIBLELINE) >= 12; })) << Ask(box, EM_GETFIRSTVISIBLELINE);
  exe_test::ReleaseButtonAt(below);

  const auto [from, to] = SelectionOf(box);
  EXPECT_EQ(Ask(box, EM_LINEFROMCHAR, from), 0) << "the selection starts where the button went down";
  // Where the selection ends is drawn whole inside the box.
  const auto yOf = [&](LRESULT offset) { return static_cast<short>(HIWORD(Ask(box, EM_POSFROMCHAR, offset))); };
  const LRESULT first = Ask(box, EM_GETFIRSTVISIBLELINE);
  const int lineHeight = yOf(Ask(box, EM_LINEINDEX, first + 1)) - yOf(Ask(box, EM_LINEINDEX, first));
  ASSERT_GT(lineHeight, 0);
  EXPECT_GE(yOf(to), 0);
  EXPECT_LE(yOf(to) + lineHeight, client.bottom) << "the selection ends on a row in view";

  OpenClipboard(nullptr);
  EmptyClipboard();
  CloseClipboard();
  exe_test::PressKey('C', exe_test::kControl);
  ASSERT_TRUE(WaitUntil([] { return !exe_test::ClipboardText().empty(); }));
  EXPECT_EQ(exe_test::ClipboardText(), day.substr(from, to - from));
}

}  // namespace
