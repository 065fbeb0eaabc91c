// The step buttons under real mouse clicks.
#include <gtest/gtest.h>

#include "tests/exe/program_driver.h"
#include "win/base/win32.h"

namespace {

using exe_test::ClickAt;
using exe_test::DateText;
using exe_test::Day;
using exe_test::MainWindow;
using exe_test::PressKey;
using exe_test::Program;
using exe_test::Sandbox;
using exe_test::TextOf;
using exe_test::WaitUntil;

constexpr char kTomorrowText[] = "\x96\xbe\x93\xfa\x82\xcc\x93\xfa\x8bL";   // 明日の日記
constexpr char kYesterdayText[] = "\x8d\xf0\x93\xfa\x82\xcc\x93\xfa\x8bL";  // 昨日の日記

TEST(Mouse, StepButtonsStepTheDayAndLeaveTheFocusWhereItWas) {
  Sandbox sandbox;
  const Day today = exe_test::Today();
  const Day tomorrow = exe_test::AddDays(today, 1);
  const Day yesterday = exe_test::AddDays(today, -1);
  // Only the neighbouring days get a file. Today has none, so its first text box must come up
  // empty, which also shows that a neighbour's text was cleared.
  sandbox.WriteDayFile(tomorrow, kTomorrowText);
  sandbox.WriteDayFile(yesterday, kYesterdayText);
  Program program(sandbox);
  const MainWindow main(program, program.ShownMainWindow());
  // Keys sent through the input queue reach the foreground program, and the tab counts below start
  // from the first text box.
  program.Activate();
  ASSERT_TRUE(program.FocusComesTo(main.memo1));

  // Waits for date and text together, since a click returns before the program has necessarily
  // redrawn both.
  const auto shows = [&](const Day& day, const char* diary) {
    return WaitUntil([&] { return TextOf(main.d1) == DateText(day) && TextOf(main.memo1) == diary; });
  };

  struct Row {
    const char* name;
    // Relative because the focus carries over: 0 stays on Memo1, 1 reaches Memo2, and 2 more pass
    // Memo3 to the close button.
    int tabs;  // from the row before
    HWND focus;
  };
  const Row rows[] = {
      {"first text box", 0, main.memo1}, {"second text box", 1, main.memo2}, {"close button", 2, main.close}};
  // The steps +1, -1, -1, +1 cancel out, so each row ends on today, where the next one begins.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int i = 0; i < row.tabs; ++i) PressKey(VK_TAB);
    ASSERT_TRUE(program.FocusComesTo(row.focus));
    ClickAt(exe_test::CentreOnScreen(main.next));
    ASSERT_TRUE(shows(tomorrow, kTomorrowText));
    EXPECT_EQ(program.Focus(), row.focus) << exe_test::Describe(program.Focus());

    ClickAt(exe_test::CentreOnScreen(main.previous));
    ASSERT_TRUE(shows(today, ""));
    ClickAt(exe_test::CentreOnScreen(main.previous));
    ASSERT_TRUE(shows(yesterday, kYesterdayText));
    EXPECT_EQ(program.Focus(), row.focus) << exe_test::Describe(program.Focus());

    ClickAt(exe_test::CentreOnScreen(main.next));
    ASSERT_TRUE(shows(today, ""));
    EXPECT_EQ(program.Focus(), row.focus) << exe_test::Describe(program.Focus());
  }
}

}  // namespace
