// The diary as the program shows it, and left as it was found.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/exe/program_driver.h"
#include "win/base/win32.h"

namespace {

using exe_test::ClickAt;
using exe_test::DateText;
using exe_test::Day;
using exe_test::MainWindow;
using exe_test::Program;
using exe_test::Sandbox;
using exe_test::TextOf;
using exe_test::Utf16LittleEndianOf;
using exe_test::Utf8Of;
using exe_test::WaitUntil;

// The years also serve as the index of the memo that shows the day, so they must stay within 0 to
// 2. Both texts are Shift-JIS and end at their first zero byte.
struct DemoDay {
  int yearsEarlier;
  const char* file;
  const char* shown;
};

// The first file has a comment line and a draft after the end mark, which
// are not shown.
const DemoDay kDemoDiary[] = {
    {0,
     "\x90\xb0\x82\xea\r\n"                       // 晴れ
     "// \x8bL\x98^\x82\xb5\x82\xc8\x82\xa2\r\n"  // // 記録しない
     "\x8eU\x95\xe0\x82\xb5\x82\xbd\r\n"          // 散歩した
     "---\r\n"
     "\x89\xba\x8f\x91\x82\xab\r\n",  // 下書き
     "\x90\xb0\x82\xea\r\n\x8eU\x95\xe0\x82\xb5\x82\xbd"},
    {1, "\x89J\r\n", "\x89J"},                                                              // 雨
    {2, "\x96{\x82\xf0\x93\xc7\x82\xf1\x82\xbe", "\x96{\x82\xf0\x93\xc7\x82\xf1\x82\xbe"},  // 本を読んだ
};

void WriteDemoDiary(const Sandbox& sandbox, const Day& today) {
  for (const DemoDay& day : kDemoDiary) sandbox.WriteDayFile(exe_test::YearsEarlier(today, day.yearsEarlier), day.file);
}

TEST(Diary, EveryRowShowsTheTextOfItsDay) {
  const Day today = exe_test::Today();
  // 29 February has no counterpart one or two years earlier, so the lower rows would have no day
  // to show.
  if (today.IsLeapDay()) GTEST_SKIP() << exe_test::kNoEarlierDayOnLeapDay;
  Sandbox sandbox;
  WriteDemoDiary(sandbox, today);
  Program program(sandbox);
  const MainWindow main(program, program.ShownMainWindow());
  // Ordered by years back, to match the index used below: Memo1 is today, Memo2 one year earlier,
  // Memo3 two.
  const HWND memos[3] = {main.memo1, main.memo2, main.memo3};
  for (const DemoDay& day : kDemoDiary) {
    SCOPED_TRACE(day.yearsEarlier);
    EXPECT_EQ(TextOf(memos[day.yearsEarlier]), day.shown);
  }
}

// The first demo day as other editors save it.
constexpr std::u16string_view kFirstDemoDay =
    u"\u6674\u308c\r\n// \u8a18\u9332\u3057\u306a\u3044\r\n\u6563\u6b69\u3057\u305f\r\n---\r\n\u4e0b\u66f8\u304d";

TEST(Diary, OneDayInThreeEncodingsShowsTheSameTextInEveryRowAndStaysAsItWas) {
  const Day today = exe_test::Today();
  if (today.IsLeapDay()) GTEST_SKIP() << exe_test::kNoEarlierDayOnLeapDay;
  Sandbox sandbox;
  sandbox.WriteDayFile(today, Utf8Of(kFirstDemoDay));
  sandbox.WriteDayFile(exe_test::YearsEarlier(today, 1), Utf16LittleEndianOf(kFirstDemoDay));
  sandbox.WriteDayFile(exe_test::YearsEarlier(today, 2), kDemoDiary[0].file);
  // Taken after the last file is written and before the program starts, so any difference later
  // comes from the session.
  const auto before = exe_test::SnapshotFolder(sandbox.Root());
  {
    Program program(sandbox);
    const MainWindow main(program, program.ShownMainWindow());
    // Pairs each encoding with the row of the year it was written to above; the two lists must
    // change together.
    const struct {
      const char* encoding;
      HWND memo;
    } rows[] = {{"UTF-8", main.memo1}, {"UTF-16", main.memo2}, {"Shift-JIS", main.memo3}};
    for (const auto& row : rows) {
      SCOPED_TRACE(row.encoding);
      // All three rows are held to the Shift-JIS text of the first demo day, so the program has to
      // convert the other two encodings to it.
      EXPECT_EQ(TextOf(row.memo), kDemoDiary[0].shown);
    }
    ClickAt(exe_test::CentreOnScreen(main.close));
    // Waiting for the exit lets the second snapshot include whatever the program might write while
    // closing.
    ASSERT_TRUE(program.WaitForExit());
  }
  EXPECT_EQ(exe_test::SnapshotFolder(sandbox.Root()), before);
}

TEST(Diary, ASessionLeavesTheDiaryAndTheSettingsFileAsTheyWere) {
  Sandbox sandbox;
  const Day today = exe_test::Today();
  WriteDemoDiary(sandbox, today);
  // Gives the walk below a day with its own entry when it reaches yesterday, besides the demo
  // days.
  sandbox.WriteDayFile(exe_test::AddDays(today, -1), "\x8d\xf0\x93\xfa\r\n");  // 昨日
  const auto before = exe_test::SnapshotFolder(sandbox.Root());

  {
    Program program(sandbox);
    const MainWindow main(program, program.ShownMainWindow());
    struct Step {
      HWND button;
      int days;  // from today
    };
    // Each number is the distance from today after the click, not the size of the step, so
    // neighbours differ by one in the button's direction: 1, 0, -1, -2, -1, 0. The walk crosses
    // today both ways and ends on it.
    const Step steps[] = {{main.next, 1},      {main.previous, 0}, {main.previous, -1},
                          {main.previous, -2}, {main.next, -1},    {main.next, 0}};
    for (const Step& step : steps) {
      const std::string shown = DateText(exe_test::AddDays(today, step.days));
      SCOPED_TRACE(shown);
      ClickAt(exe_test::CentreOnScreen(step.button));
      // The label must show the new day before the next click, so each click is checked by itself
      // and a lost one stops the test at its own date.
      ASSERT_TRUE(WaitUntil([&] { return TextOf(main.d1) == shown; }));
    }
    ClickAt(exe_test::CentreOnScreen(main.close));
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
  }

  // The snapshot covers the sandbox's whole root, so a file added or removed there fails the test
  // as well as a changed one.
  EXPECT_EQ(exe_test::SnapshotFolder(sandbox.Root()), before);
}

}  // namespace
