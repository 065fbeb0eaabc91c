// The real program's text boxes as a screen reader in another process meets
// them: each hands out its UI Automation element for WM_GETOBJECT, names its
// row and day, carries the style of a read-only multi-line edit, says which
// box has the keyboard focus, and is called only on the windows' thread.
#include <gtest/gtest.h>

#include <string>

#include "core/texts.h"
#include "tests/exe/program_driver.h"
#include "tests/support/ui_automation.h"
#include "win/base/win32.h"
#include "win/uia/automation_types.h"
#include "win/uia/call_threads.h"

namespace {

namespace texts = trinoke::texts;
using exe_test::Day;
using exe_test::MainWindow;
using exe_test::Program;
using exe_test::Sandbox;

// The tests' build of the program counts its providers' calls, and those
// that came on another thread than the windows'.
long ProviderCalls(HWND box, bool elsewhere) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(box, WM_GETOBJECT, elsewhere ? 1 : 0, static_cast<LPARAM>(win::uia::kProviderCallsObjectId),
                           SMTO_ABORTIFHUNG, 5000, &answer))
    return -1;
  return static_cast<long>(answer);
}

TEST(ScreenReader, EachTextBoxAnswersFromOutsideTheProgramOnTheWindowsThread) {
  Sandbox sandbox(exe_test::Build::Instrumented);
  const Day today = exe_test::Today();
  if (today.IsLeapDay()) GTEST_SKIP() << exe_test::kNoEarlierDayOnLeapDay;
  sandbox.WriteDayFile(today, "\x90\xb0\x82\xea");  // 晴れ
  Program program(sandbox);
  const MainWindow main(program, program.ShownMainWindow());
  program.Activate();
  ASSERT_TRUE(program.FocusComesTo(main.memo1));
  struct Row {
    const char* name;
    HWND memo;
    const char* title;
    Day day;
    bool focused;
  };
  const Row rows[] = {
      {"today", main.memo1, texts::kToday, today, true},
      {"last year", main.memo2, texts::kLastYear, exe_test::YearsEarlier(today, 1), false},
      {"the year before", main.memo3, texts::kYearBeforeLast, exe_test::YearsEarlier(today, 2), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DWORD_PTR answer = 0;
    ASSERT_NE(SendMessageTimeoutA(row.memo, WM_GETOBJECT, 0, static_cast<LPARAM>(win::uia::kRootObjectId),
                                  SMTO_ABORTIFHUNG, 5000, &answer),
              0);
    EXPECT_NE(answer, 0u) << "WM_GETOBJECT(UiaRootObjectId)";
    const auto style = GetWindowLongPtrA(row.memo, GWL_STYLE);
    EXPECT_EQ(style & (ES_MULTILINE | ES_READONLY), ES_MULTILINE | ES_READONLY);
    // The system's own client, reading across the processes.
    const test_support::PropertyValue name = test_support::SystemClientProperty(row.memo, win::uia::kNameProperty);
    ASSERT_EQ(name.type, VT_BSTR);
    EXPECT_TRUE(name.text == test_support::Utf16(std::string(row.title) + " " + exe_test::DateText(row.day) + " " +
                                                 exe_test::WeekdayName(row.day)));
    // GetFocus answers for the thread that asks: only on the windows'
    // thread does the focused box know it has the focus.
    const test_support::PropertyValue focus =
        test_support::SystemClientProperty(row.memo, win::uia::kHasKeyboardFocusProperty);
    ASSERT_EQ(focus.type, VT_BOOL);
    EXPECT_EQ(focus.flag, row.focused);
  }
  const long calls = ProviderCalls(main.memo1, false);
  EXPECT_GT(calls, 0) << "the client's questions reached the providers";
  EXPECT_EQ(ProviderCalls(main.memo1, true), 0) << "of " << calls << " calls";
}

}  // namespace
