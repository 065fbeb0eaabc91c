// Errors the user should never meet silently: a start that cannot make its
// window ends with the box and a failure exit code, and a day file too large
// to show is refused at once while the other rows are shown.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/texts.h"
#include "tests/exe/program_driver.h"
#include "win/base/win32.h"
#include "win/uia/automation_types.h"

#include <winioctl.h>

namespace {

using exe_test::ClickAt;
using exe_test::Day;
using exe_test::MainWindow;
using exe_test::Program;
using exe_test::Sandbox;
using exe_test::TextOf;
using exe_test::WaitUntil;
namespace texts = trinoke::texts;

// The variable that tells the tests' build of the program which call to
// fail, for the programs started while it is set.
class FaultForChild {
 public:
  explicit FaultForChild(const std::string& fault) { SetEnvironmentVariableA("TRINOKE_FAULT", fault.c_str()); }
  FaultForChild(const FaultForChild&) = delete;
  FaultForChild& operator=(const FaultForChild&) = delete;
  ~FaultForChild() { SetEnvironmentVariableA("TRINOKE_FAULT", nullptr); }
};

// Waits for the program's box and returns what it says; empty when none
// came in time.
std::vector<std::string> BoxTexts(const Program& program, HWND& box) {
  if (!WaitUntil([&] { return (box = program.FindMessageBox()) != nullptr && IsWindowVisible(box); })) return {};
  EXPECT_EQ(TextOf(box), texts::kApplicationTitle);
  return exe_test::ContentsOf(box).texts;
}

void PressOk(const Program& program, HWND box) {
  const exe_test::BoxContents contents = exe_test::ContentsOf(box);
  ASSERT_EQ(contents.buttons.size(), 1u);
  ClickAt(exe_test::CentreOnScreen(contents.buttons[0]));
  ASSERT_TRUE(WaitUntil([&] { return program.FindMessageBox() == nullptr; }));
}

TEST(StartUpFailure, AWindowOrFontThatCannotBeMadeIsReportedAndTheProgramEndsWithAFailureCode) {
  struct Row {
    const char* name;
    const char* fault;
    const char* message;
  };
  const Row rows[] = {
      {"the main window", "window 1", texts::kWindowNotCreated},
      {"the first label", "window 2", texts::kWindowNotCreated},
      {"a tool button", "window 11", texts::kWindowNotCreated},
      {"a text box", "window 13", texts::kWindowNotCreated},
      {"the close button, the last control", "window 16", texts::kWindowNotCreated},
      {"the window's font", "gdi 1", texts::kFontNotMade},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Sandbox sandbox(exe_test::Build::Instrumented);
    const FaultForChild fault(row.fault);
    Program program(sandbox);
    HWND box = nullptr;
    EXPECT_EQ(BoxTexts(program, box), std::vector<std::string>{std::string(row.message) + "."});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(program.FindMainWindow(), nullptr) << "a window is left behind";
    ASSERT_NO_FATAL_FAILURE(PressOk(program, box));
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 1u);
  }
}

TEST(StartUpFailure, AnErrorInTheFirstRefreshIsReportedAndTheProgramGoesOn) {
  const Day today = exe_test::Today();
  Sandbox sandbox(exe_test::Build::Instrumented);
  sandbox.WriteDayFile(today, "today");
  const FaultForChild fault("daytext 1");
  Program program(sandbox);
  HWND box = nullptr;
  EXPECT_EQ(BoxTexts(program, box), std::vector<std::string>{std::string(texts::kOutOfMemory) + "."});
  ASSERT_NE(box, nullptr);
  ASSERT_NO_FATAL_FAILURE(PressOk(program, box));
  const MainWindow main(program, program.ShownMainWindow());
  EXPECT_EQ(TextOf(main.d1), exe_test::DateText(today));
  PostMessageA(main.window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.WaitForExit());
  EXPECT_EQ(program.ExitCode(), 0u);
}

// A file of that size whose bytes after the first few take no disk space.
void WriteSparseFile(const std::string& path, ULONGLONG size, const std::string& start) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
  DWORD returned = 0;
  // Where the file system has no sparse files (Wine's are sparse anyway),
  // the zeros are written lazily.
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  DWORD written = 0;
  WriteFile(file, start.data(), static_cast<DWORD>(start.size()), &written, nullptr);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
  EXPECT_TRUE(SetEndOfFile(file));
  CloseHandle(file);
}

// The window answers a message within the time a user waits without
// thinking it hung.
bool Answers(HWND window) {
  DWORD_PTR length = 0;
  return SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length) != 0;
}

TEST(TooLargeDayFiles, AreRefusedAtOnceWithOneBoxAndTheOtherRowsAreShown) {
  constexpr ULONGLONG kLimit = 256ULL << 20;
  const Day today = exe_test::Today();
  if (today.IsLeapDay()) GTEST_SKIP() << exe_test::kNoEarlierDayOnLeapDay;
  Sandbox sandbox;
  const std::string shown = "\x93\xfa\x8bL";  // 日記
  WriteSparseFile(sandbox.DayFilePath(today), 3ULL << 30, "three gigabytes\r\n");
  WriteSparseFile(sandbox.DayFilePath(exe_test::YearsEarlier(today, 1)), kLimit + 1, "just over\r\n");
  sandbox.WriteDayFile(exe_test::YearsEarlier(today, 2), shown);

  Program program(sandbox);
  HWND box = nullptr;
  EXPECT_EQ(BoxTexts(program, box), std::vector<std::string>{std::string(texts::kFileTooLarge) + "."});
  ASSERT_NE(box, nullptr);
  ASSERT_NO_FATAL_FAILURE(PressOk(program, box));
  const MainWindow main(program, program.ShownMainWindow());
  EXPECT_TRUE(Answers(main.window));
  EXPECT_EQ(TextOf(main.memo1), "");
  EXPECT_EQ(TextOf(main.memo2), "");
  EXPECT_EQ(TextOf(main.memo3), shown);

  // Each step to such a day says so once, and the window keeps answering.
  ClickAt(exe_test::CentreOnScreen(main.next));
  ASSERT_TRUE(WaitUntil([&] { return TextOf(main.d1) == exe_test::DateText(exe_test::AddDays(today, 1)); }));
  EXPECT_TRUE(Answers(main.window));
  EXPECT_EQ(program.FindMessageBox(), nullptr);
  ClickAt(exe_test::CentreOnScreen(main.previous));
  EXPECT_EQ(BoxTexts(program, box), std::vector<std::string>{std::string(texts::kFileTooLarge) + "."});
  ASSERT_NO_FATAL_FAILURE(PressOk(program, box));
  EXPECT_TRUE(Answers(main.window));
  EXPECT_EQ(TextOf(main.memo3), shown);
  EXPECT_TRUE(program.IsRunning());
}

// Each system function the program loads on first use (the shell's, COM's,
// the screen readers'), not found in turn, over a start and a screen
// reader's first question: the program goes on without what it needed,
// with no box, shows the days and ends well. Each load can fail only once a
// run, so each is a run of its own; the marker file tells when a run's
// loads are all swept.
TEST(SystemFunctionFailure, EveryFunctionNotFoundIsDoneWithoutAndTheProgramGoesOn) {
  const Day today = exe_test::Today();
  int swept = 0;
  for (int nth = 1; nth <= 60; ++nth) {
    SCOPED_TRACE("function " + std::to_string(nth));
    Sandbox sandbox(exe_test::Build::Instrumented);
    sandbox.WriteDayFile(today, "today");
    const std::string marker = sandbox.Root() + "\\struck";
    const FaultForChild fault("function " + std::to_string(nth) + " " + marker);
    Program program(sandbox);
    const MainWindow main(program, program.ShownMainWindow());
    ASSERT_NE(main.window, nullptr);
    // A screen reader asks a box for its element: the provider's functions
    // are loaded now.
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(main.memo1, WM_GETOBJECT, 0, static_cast<LPARAM>(win::uia::kRootObjectId),
                                  SMTO_ABORTIFHUNG, 5000, &answer),
              0);
    EXPECT_TRUE(Answers(main.window));
    EXPECT_EQ(TextOf(main.d1), exe_test::DateText(today));
    EXPECT_EQ(TextOf(main.memo1), "today");
    EXPECT_EQ(program.FindMessageBox(), nullptr);
    PostMessageA(main.window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.WaitForExit());
    EXPECT_EQ(program.ExitCode(), 0u);
    if (GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES) break;
    ++swept;
  }
  std::printf("[ swept    ] %d system functions not found\n", swept);
  EXPECT_GT(swept, 3);
  EXPECT_LT(swept, 60) << "more loads than the sweep runs";
}

// The error box itself cannot be shown: the error is passed over as if the
// user had read it, and the program goes on.
TEST(ErrorBoxFailure, AnErrorWhoseBoxCannotBeShownLeavesTheProgramGoingOn) {
  const Day today = exe_test::Today();
  if (today.IsLeapDay()) GTEST_SKIP() << exe_test::kNoEarlierDayOnLeapDay;
  Sandbox sandbox(exe_test::Build::Instrumented);
  WriteSparseFile(sandbox.DayFilePath(today), (256ULL << 20) + 1, "just over\r\n");
  sandbox.WriteDayFile(exe_test::YearsEarlier(today, 1), "last year");
  const std::string marker = sandbox.Root() + "\\struck";
  const FaultForChild fault("messagebox 1 " + marker);
  Program program(sandbox);
  const MainWindow main(program, program.ShownMainWindow());
  ASSERT_NE(main.window, nullptr);
  EXPECT_NE(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES) << "no box was asked for";
  EXPECT_EQ(program.FindMessageBox(), nullptr);
  EXPECT_TRUE(Answers(main.window));
  EXPECT_EQ(TextOf(main.memo1), "");
  EXPECT_EQ(TextOf(main.memo2), "last year");
  // The steps go on, and the next error's box shows.
  ClickAt(exe_test::CentreOnScreen(main.next));
  ASSERT_TRUE(WaitUntil([&] { return TextOf(main.d1) == exe_test::DateText(exe_test::AddDays(today, 1)); }));
  ClickAt(exe_test::CentreOnScreen(main.previous));
  HWND box = nullptr;
  EXPECT_EQ(BoxTexts(program, box), std::vector<std::string>{std::string(texts::kFileTooLarge) + "."});
  ASSERT_NE(box, nullptr);
  ASSERT_NO_FATAL_FAILURE(PressOk(program, box));
  PostMessageA(main.window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(program.WaitForExit());
  EXPECT_EQ(program.ExitCode(), 0u);
}

}  // namespace
