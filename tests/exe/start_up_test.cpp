// The program as the user starts it: its window, where it opens, what it
// offers in its frame, its controls and the texts of the first refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

#include "core/texts.h"
#include "tests/exe/program_driver.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wine_detection.h"
#include "win/base/win32.h"
#include "win/controls/memo.h"

namespace {

using exe_test::MainWindow;
using exe_test::Program;
using exe_test::Sandbox;
namespace at = exe_test::at;
namespace texts = trinoke::texts;

TEST(StartUp, OpensOneFixedSizeWindowCentredOnTheScreen) {
  // Declared before the program and so destroyed after it: the folder with the exe and the diary
  // outlasts the Program object. The other tests keep the same order.
  Sandbox sandbox;
  Program program(sandbox);
  HWND main = program.ShownMainWindow();

  // The client area leaves out frame and title bar, whose sizes vary with the system's theme, so
  // it can be compared with fixed numbers.
  RECT client{};
  GetClientRect(main, &client);
  EXPECT_EQ(client.right - client.left, 592);
  EXPECT_EQ(client.bottom - client.top, 423);

  // The whole window, frame and title bar included, on the whole screen.
  RECT window{};
  GetWindowRect(main, &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  // On a screen 1920 wide a window of 608 starts at (1920 - 608) / 2 = 656. A window larger than
  // the screen would give a negative start, which is held at 0 so that its top left corner stays
  // visible.
  EXPECT_EQ(window.left, std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2));
  EXPECT_EQ(window.top, std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2));

  const auto style = static_cast<DWORD>(GetWindowLongPtrA(main, GWL_STYLE));
  EXPECT_EQ(style & WS_THICKFRAME, 0u) << "a sizing border";
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0u) << "a maximise box";
  EXPECT_NE(style & WS_MINIMIZEBOX, 0u) << "no minimise box";
  EXPECT_NE(style & WS_SYSMENU, 0u) << "no system menu";
  EXPECT_FALSE(IsZoomed(main));
  EXPECT_FALSE(IsIconic(main));

  // Nowhere on its frame does the pointer turn into a sizing arrow.
  const std::array<POINT, 4> corners{{{window.left, window.top},
                                      {window.right - 1, window.top},
                                      {window.left, window.bottom - 1},
                                      {window.right - 1, window.bottom - 1}}};
  // The right and bottom edges of a RECT lie just outside the window, so the corners above step
  // back by one to hit its last pixels.
  for (const POINT corner : corners) {
    DWORD_PTR hit = 0;
    // The window belongs to another process. The time limit turns a program that no longer answers
    // into a failed assertion instead of a test that hangs.
    ASSERT_TRUE(
        SendMessageTimeoutA(main, WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y), SMTO_ABORTIFHUNG, 5000, &hit));
    // The hit codes from HTLEFT to HTBOTTOMRIGHT are consecutive and cover the four edges and four
    // corners that size a window.
    EXPECT_FALSE(hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
        << "sizing hit " << hit << " at " << corner.x << "," << corner.y;
  }
}

TEST(StartUp, CentresOnTheWholeScreenNotOnTheWorkAreaLeftBesideTheTaskbar) {
  RECT workArea{};
  // Both the work area and the SM_CXSCREEN and SM_CYSCREEN sizes describe the primary monitor, so
  // the two rectangles can be compared.
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (EqualRect(&workArea, &screen))
    GTEST_SKIP() << "the work area is the whole screen: no taskbar takes a part of it"
                 << (test_support::RunningUnderWine() ? " (Wine's desktop has none)" : "");

  Sandbox sandbox;
  Program program(sandbox);
  HWND main = program.ShownMainWindow();
  RECT window{};
  GetWindowRect(main, &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  // With a screen 1080 high, a taskbar of 40 at the bottom and a window of 450, the top is 315 on
  // the whole screen but 295 on the work area. The explicit LONG is needed because std::max cannot
  // deduce one type from an int and a LONG.
  const POINT onScreen{std::max<LONG>(0, (screen.right - width) / 2), std::max<LONG>(0, (screen.bottom - height) / 2)};
  const POINT onWorkArea{workArea.left + (workArea.right - workArea.left - width) / 2,
                         workArea.top + (workArea.bottom - workArea.top - height) / 2};
  EXPECT_EQ(window.left, onScreen.x);
  EXPECT_EQ(window.top, onScreen.y);
  // Guards the test itself: if both centres were the same point, the two checks above would pass
  // for either way of centring.
  EXPECT_TRUE(onScreen.x != onWorkArea.x || onScreen.y != onWorkArea.y)
      << "a taskbar that leaves the centre where it was decides nothing";
}

TEST(StartUp, DoubleClickOnTheTitleBarLeavesTheWindowAsItIs) {
  Sandbox sandbox;
  Program program(sandbox);
  const MainWindow main(program, program.ShownMainWindow());
  program.Activate();
  RECT before{};
  GetWindowRect(main.window, &before);

  POINT caption{0, 0};
  // The client origin lies just below the title bar, so half a caption height above it is the
  // middle of the bar. The x taken next is the middle of the window, away from the system menu and
  // the buttons.
  ClientToScreen(main.window, &caption);
  caption.x = (before.left + before.right) / 2;
  caption.y -= GetSystemMetrics(SM_CYCAPTION) / 2;
  DWORD_PTR hit = 0;
  ASSERT_TRUE(SendMessageTimeoutA(main.window, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y), SMTO_ABORTIFHUNG,
                                  5000, &hit));
  // Without this, a point that missed the title bar would let the checks below pass with nothing
  // tested.
  ASSERT_EQ(hit, static_cast<DWORD_PTR>(HTCAPTION));

  {
    SCOPED_TRACE("WM_NCLBUTTONDBLCLK");
    DWORD_PTR ignored = 0;
    // Sent straight to the window, this returns once the message has been handled, so the bounds
    // can be read at once. The block below goes through real input instead, which arrives later
    // and needs a signal to wait for.
    SendMessageTimeoutA(main.window, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(caption.x, caption.y), SMTO_ABORTIFHUNG,
                        5000, &ignored);
    RECT after{};
    GetWindowRect(main.window, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_FALSE(IsZoomed(main.window));
  }
  {
    SCOPED_TRACE("a real double-click");
    // The focus has to start in the first box, or its arrival in the second would not prove that
    // the Tab below was handled.
    ASSERT_TRUE(program.FocusComesTo(main.memo1));
    exe_test::DoubleClickAt(caption);
    // Tab is handled after the double-click: once the focus has moved on,
    // the double-click has had its effect.
    exe_test::PressKey(VK_TAB);
    ASSERT_TRUE(program.FocusComesTo(main.memo2));
    RECT after{};
    GetWindowRect(main.window, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_FALSE(IsZoomed(main.window));
  }
}

TEST(StartUp, PlacesEveryControlAsTheWindowDefinitionSays) {
  struct Row {
    const char* name;
    POINT at;
    const char* kind;  // window class; nullptr for the tool buttons, which draw themselves
    int width;         // 0 for labels, which size themselves to their text
    int height;
    const char* text;  // nullptr where the refresh writes the text
  };
  // The program's own text view, or EDIT in a build that asks for it.
  const char* const kMemoClass = win::TMemo::WindowClassName();
  // clang-format off
  const Row rows[] = {
      {"Label4",       at::kLabel4,   "Static",   0,   0, texts::kToday},
      {"d1",           at::kD1,       "Static",   0,   0, nullptr},
      {"W1",           at::kW1,       "Static",   0,   0, nullptr},
      {"Label5",       at::kLabel5,   "Static",   0,   0, texts::kLastYear},
      {"d2",           at::kD2,       "Static",   0,   0, nullptr},
      {"W2",           at::kW2,       "Static",   0,   0, nullptr},
      {"Label2",       at::kLabel2,   "Static",   0,   0, texts::kYearBeforeLast},
      {"d3",           at::kD3,       "Static",   0,   0, nullptr},
      {"W3",           at::kW3,       "Static",   0,   0, nullptr},
      {"SpeedButton1", at::kPrevious, nullptr,   25,  25, texts::kPrevious},
      {"SpeedButton2", at::kNext,     nullptr,   25,  25, texts::kNext},
      {"Memo1",        at::kMemo1,    kMemoClass, 553, 145, nullptr},
      {"Memo2",        at::kMemo2,    kMemoClass, 553,  89, nullptr},
      {"Memo3",        at::kMemo3,    kMemoClass, 553,  81, nullptr},
      {"Button1",      at::kClose,    "Button",  81,  25, texts::kClose},
  };
  // clang-format on
  Sandbox sandbox;
  Program program(sandbox);
  program.ShownMainWindow();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HWND control = nullptr;
    // A control that is not found by its position ends the test here, with the row's name in the
    // trace, before the null handle is used.
    ASSERT_NO_THROW(control = program.ControlAt(row.at));
    EXPECT_TRUE(IsWindowVisible(control));
    // Window class names are not case-sensitive in Windows, so the comparison ignores case as
    // well.
    if (row.kind != nullptr) {
      EXPECT_STRCASEEQ(exe_test::ClassOf(control).c_str(), row.kind);
    }
    // A width of 0 leaves the height unchecked too.
    if (row.width != 0) {
      const RECT bounds = exe_test::BoundsInParent(control);
      EXPECT_EQ(bounds.right - bounds.left, row.width);
      EXPECT_EQ(bounds.bottom - bounds.top, row.height);
    }
    if (row.text != nullptr) {
      EXPECT_EQ(exe_test::TextOf(control), row.text);
    }
  }
}

TEST(StartUp, FirstRefreshShowsTodayAndTheTwoYearsBeforeWithNoPlaceholderLeft) {
  Sandbox sandbox;
  // The date is read once before the start and once after the label was read, so a midnight in
  // between falls inside the two.
  const exe_test::Day before = exe_test::Today();
  Program program(sandbox);
  const MainWindow main(program, program.ShownMainWindow());
  const std::string shown = exe_test::TextOf(main.d1);
  const exe_test::Day after = exe_test::Today();
  // Started just before midnight, the program may show either day.
  const exe_test::Day today = shown == exe_test::DateText(after) ? after : before;

  // If the label matches neither date, today is the earlier reading and this check fails. The
  // checks below build on the same day, so they stay consistent with what the program showed.
  EXPECT_EQ(shown, exe_test::DateText(today));
  EXPECT_EQ(exe_test::TextOf(main.w1), exe_test::WeekdayName(today));
  // On 29 February the earlier dates do not exist, and WeekdayName would throw for them.
  if (!today.IsLeapDay()) {
    for (int years = 1; years <= 2; ++years) {
      SCOPED_TRACE(years);
      const exe_test::Day earlier = exe_test::YearsEarlier(today, years);
      EXPECT_EQ(exe_test::TextOf(years == 1 ? main.d2 : main.d3), exe_test::DateText(earlier));
      EXPECT_EQ(exe_test::TextOf(years == 1 ? main.w2 : main.w3), exe_test::WeekdayName(earlier));
    }
  }

  // These are the controls' own names, which would remain as their texts if the refresh skipped
  // one. Whole texts are compared, so a text that merely contains such a name passes.
  const char* const placeholders[] = {"d1", "d2", "d3", "W1", "W2", "W3", "Memo1", "Memo2", "Memo3"};
  for (HWND control : program.Controls()) {
    const std::string text = exe_test::TextOf(control);
    for (const char* placeholder : placeholders) EXPECT_NE(text, placeholder);
  }
  // No day files: the text boxes are empty.
  for (HWND memo : {main.memo1, main.memo2, main.memo3}) EXPECT_EQ(exe_test::TextOf(memo), "");
}

TEST(StartUp, FollowsTheShowStateItIsStartedWith) {
  struct Row {
    const char* name;
    // Empty means that no show state is passed. A plain WORD could not say so, because 0 is
    // SW_HIDE, which has its own row.
    std::optional<WORD> showWindow;
    bool maximised;
    bool minimised;
  };
  const Row rows[] = {
      {"not given", std::nullopt, false, false},
      {"SW_SHOWNORMAL", SW_SHOWNORMAL, false, false},
      {"SW_SHOWMAXIMIZED", SW_SHOWMAXIMIZED, true, false},
      {"SW_SHOWMINNOACTIVE", SW_SHOWMINNOACTIVE, false, true},
      // Every other show state shows the window normally.
      {"SW_SHOWMINIMIZED", SW_SHOWMINIMIZED, false, false},
      {"SW_HIDE", SW_HIDE, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a new sandbox and a new process; both objects are destroyed at the end of the
    // pass, the program first, so no row sees the window of the one before.
    Sandbox sandbox;
    Program program(sandbox, row.showWindow);
    HWND main = nullptr;
    ASSERT_NO_THROW(main = program.ShownMainWindow());
    // IsZoomed and IsIconic promise only a nonzero value for yes, so the result is turned into a
    // bool before it is compared.
    EXPECT_EQ(IsZoomed(main) != FALSE, row.maximised);
    EXPECT_EQ(IsIconic(main) != FALSE, row.minimised);
  }
}

}  // namespace
