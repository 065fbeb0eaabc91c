// An error during the first refresh: a day file that another program holds
// open for writing cannot be read, and the user is told before the window
// first shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/texts.h"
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
using exe_test::WaitUntil;

constexpr char kSharingViolationMessage[] = "I/O \xb4\xd7\xb0 (32)";  // I/O ｴﾗｰ (32)

const char* const kRowTexts[3] = {
    "\x8d\xa1\x93\xfa\x82\xcc\x93\xfa\x8bL",       // 今日の日記
    "\x8d\xf0\x94N\x82\xcc\x93\xfa\x8bL",          // 昨年の日記
    "\x88\xea\x8d\xf0\x94N\x82\xcc\x93\xfa\x8bL",  // 一昨年の日記
};

// A writer's handle on a file, as an editor that has it open would hold it.
class OpenForWriting {
 public:
  explicit OpenForWriting(const std::string& path)
      : handle_(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  OpenForWriting(const OpenForWriting&) = delete;
  OpenForWriting& operator=(const OpenForWriting&) = delete;
  ~OpenForWriting() { Release(); }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (IsOpen()) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

TEST(ErrorBox, ALockedDayFileIsReportedBeforeTheWindowShowsAndTheProgramCarriesOn) {
  struct Row {
    const char* name;
    int lockedRow;  // 0 for today, 1 and 2 for the years before
  };
  const Row rows[] = {{"today's file", 0}, {"the file of two years before", 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Day today = exe_test::Today();
    if (row.lockedRow > 0 && today.IsLeapDay()) continue;  // no day file name of its own
    Sandbox sandbox;
    std::vector<std::string> files;
    for (int years = 0; years < 3; ++years)
      files.push_back(sandbox.WriteDayFile(exe_test::YearsEarlier(today, years), kRowTexts[years]));
    OpenForWriting writer(files[static_cast<std::size_t>(row.lockedRow)]);
    ASSERT_TRUE(writer.IsOpen());

    Program program(sandbox);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = program.FindMessageBox()) != nullptr && IsWindowVisible(box); }));
    HWND window = program.FindMainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window)) << "the main window showed before the box";
    EXPECT_FALSE(IsWindowEnabled(window)) << "the main window takes input while the box is open";
    EXPECT_EQ(GetWindow(box, GW_OWNER), window);
    EXPECT_EQ(TextOf(box), trinoke::texts::kApplicationTitle);

    const exe_test::BoxContents contents = exe_test::ContentsOf(box);
    EXPECT_EQ(contents.texts, std::vector<std::string>{kSharingViolationMessage});
    EXPECT_TRUE(contents.hasIcon);
    ASSERT_EQ(contents.buttons.size(), 1u);
    EXPECT_EQ(GetDlgCtrlID(contents.buttons[0]), IDOK);

    ClickAt(exe_test::CentreOnScreen(contents.buttons[0]));
    ASSERT_TRUE(WaitUntil([&] { return program.FindMessageBox() == nullptr; }));
    const MainWindow main(program, program.ShownMainWindow());
    EXPECT_TRUE(IsWindowEnabled(main.window));

    // The refresh stopped at the locked file: the rows before it are
    // filled, the locked one and those after it are empty.
    EXPECT_EQ(TextOf(main.d1), DateText(today));
    const HWND memos[3] = {main.memo1, main.memo2, main.memo3};
    for (int years = 0; years < 3; ++years) {
      SCOPED_TRACE("row " + std::to_string(years + 1));
      EXPECT_EQ(TextOf(memos[years]), years < row.lockedRow ? kRowTexts[years] : "");
    }

    // Once the file is free, stepping away and back reads it.
    writer.Release();
    ClickAt(exe_test::CentreOnScreen(main.next));
    ASSERT_TRUE(WaitUntil([&] { return TextOf(main.d1) == DateText(exe_test::AddDays(today, 1)); }));
    ClickAt(exe_test::CentreOnScreen(main.previous));
    // The last row is filled last: then the refresh has run to its end.
    ASSERT_TRUE(WaitUntil([&] { return TextOf(main.d1) == DateText(today) && TextOf(main.memo3) == kRowTexts[2]; }));
    for (int years = 0; years < 3; ++years) {
      SCOPED_TRACE("row " + std::to_string(years + 1) + " after the file was freed");
      EXPECT_EQ(TextOf(memos[years]), kRowTexts[years]);
    }
    EXPECT_EQ(program.FindMessageBox(), nullptr);
    EXPECT_TRUE(program.IsRunning());
  }
}

}  // namespace
