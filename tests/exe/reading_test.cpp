// Reading a day as the user does, with the real mouse: a drag held past the
// bottom of a box scrolls on and selects only what shows, and what is then
// copied is what was seen selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/exe/program_driver.h"
#include "tests/support/clipboard_text.h"
#include "win/base/win32.h"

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

// Whether the window's thread has the mouse captured for it, as a drag does.
bool HoldsTheMouse(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && info.hwndCapture == window;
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

// The program started on a diary whose today holds the day, in the
// foreground with the focus in the first text box.
class ReadingTest : public testing::Test {
 protected:
  HWND OpenOnToday(const std::string& day) {
    sandbox_.WriteDayFile(exe_test::Today(), day);
    program_ = std::make_unique<Program>(sandbox_);
    main_ = std::make_unique<MainWindow>(*program_, program_->ShownMainWindow());
    program_->Activate();
    EXPECT_TRUE(program_->FocusComesTo(main_->memo1));
    return main_->memo1;
  }

  Sandbox sandbox_;
  std::unique_ptr<Program> program_;
  std::unique_ptr<MainWindow> main_;
};

TEST_F(ReadingTest, ADragHeldBelowTheBoxScrollsOnAndCopiesOnlyWhatWasShownSelected) {
  const std::string day = Numbered(200);
  const HWND box = OpenOnToday(day);
  ASSERT_FALSE(HasFailure());

  RECT client{};
  GetClientRect(box, &client);
  const POINT start = OnScreen(box, {30, 5});
  const POINT below = OnScreen(box, {30, client.bottom + 12});
  exe_test::PressButtonAt(start);
  ASSERT_TRUE(WaitUntil([&] { return SelectionOf(box).first > 0; })) << "the button went down beside the box";
  exe_test::MoveHeldButtonTo(OnScreen(box, {30, client.bottom / 2}));
  exe_test::MoveHeldButtonTo(below);
  // The pointer rests below the box: the text scrolls on by itself. Its place
  // is told again while the test waits, as a resting hand does: under Wine a
  // move now and then goes astray (seen once in many runs, with no scroll at
  // all), and a drag resting inside the box does not scroll.
  ASSERT_TRUE(WaitUntil([&] {
    exe_test::MoveHeldButtonTo(below);
    return Ask(box, EM_GETFIRSTVISIBLELINE) >= 12;
  })) << Ask(box, EM_GETFIRSTVISIBLELINE)
      << " rows scrolled; the box " << (HoldsTheMouse(box) ? "holds" : "has lost") << " the mouse";
  ASSERT_TRUE(HoldsTheMouse(box)) << "the drag is held by the box";
  exe_test::ReleaseButtonAt(below);
  // The selection is read once the button is up: until then the text may
  // still scroll on under it.
  ASSERT_TRUE(WaitUntil([&] { return !HoldsTheMouse(box); })) << "the box lets the mouse go";

  const auto [from, to] = SelectionOf(box);
  EXPECT_EQ(Ask(box, EM_LINEFROMCHAR, from), 0) << "the selection starts where the button went down";
  // Where the selection ends is drawn whole inside the box.
  const auto yOf = [&](LRESULT offset) { return static_cast<short>(HIWORD(Ask(box, EM_POSFROMCHAR, offset))); };
  const LRESULT first = Ask(box, EM_GETFIRSTVISIBLELINE);
  const int lineHeight = yOf(Ask(box, EM_LINEINDEX, first + 1)) - yOf(Ask(box, EM_LINEINDEX, first));
  ASSERT_GT(lineHeight, 0);
  EXPECT_GE(yOf(to), 0);
  EXPECT_LE(yOf(to) + lineHeight, client.bottom) << "the selection ends on a row in view";

  test_support::EmptyTheClipboard();
  exe_test::PressKey('C', exe_test::kControl);
  ASSERT_TRUE(WaitUntil(test_support::ClipboardHoldsText));
  EXPECT_EQ(test_support::ClipboardText(), day.substr(from, to - from));
}

// ---- Japanese text as the boxes show it ----------------------------------------

// The display lines of a box, asked across processes as a screen reader
// would: where each starts and how long it is.
std::vector<std::string> DisplayLinesOf(HWND box) {
  const std::string text = exe_test::TextOf(box);
  std::vector<std::string> rows;
  const LRESULT count = Ask(box, EM_GETLINECOUNT);
  for (LRESULT row = 0; row < count; ++row) {
    const LRESULT start = Ask(box, EM_LINEINDEX, static_cast<WPARAM>(row));
    const LRESULT length = Ask(box, EM_LINELENGTH, static_cast<WPARAM>(start));
    if (start < 0 || length < 0) break;
    rows.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
  }
  return rows;
}

std::string Repeat(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

constexpr char kA[] = "\x82\xa0";  // あ
// 「今日は PC で日記を書いた。」
constexpr char kDiaryInPc[] =
    "\x81u\x8d\xa1\x93\xfa\x82\xcd PC \x82\xc5\x93\xfa\x8bL\x82\xf0\x8f\x91\x82\xa2\x82\xbd\x81\x42\x81v";
// 今日は図書館で本を借りた。
constexpr char kLibrary[] =
    "\x8d\xa1\x93\xfa\x82\xcd\x90}\x8f\x91\x8a\xd9\x82\xc5\x96{\x82\xf0\x8e\xd8\x82\xe8\x82\xbd\x81\x42";
constexpr char kLibraryWord[] = "\x90}\x8f\x91\x8a\xd9";  // 図書館
// 「今日は晴れ。」
constexpr char kFineToday[] = "\x81u\x8d\xa1\x93\xfa\x82\xcd\x90\xb0\x82\xea\x81\x42\x81v";

// Characters a display line may not start with, and may not end with, of
// those the days below hold.
bool StartsAgainstTheRules(std::string_view row) {
  for (std::string_view closing : {"\x81\x42", "\x81\x41", "\x81v", "\x81j", "\x81[", "\x82\xc1"})  // 。、」）ーっ
    if (row.substr(0, 2) == closing) return true;
  return false;
}
bool EndsAgainstTheRules(std::string_view row) {
  if (row.size() < 2) return false;
  for (std::string_view opening : {"\x81u", "\x81i"})  // 「（
    if (row.substr(row.size() - 2) == opening) return true;
  return false;
}

TEST(Reading, JapaneseLinesBreakBetweenCharactersAndKeepTheLineStartAndEndRules) {
  Sandbox sandbox;
  const exe_test::Day today = exe_test::Today();
  if (today.IsLeapDay()) GTEST_SKIP() << exe_test::kNoEarlierDayOnLeapDay;
  // Row 1: a blank early in a line of Japanese does not take the rest of the
  // row with it.
  const std::string blankFirst = "A " + Repeat(kA, 50);
  const std::string pcDiary = std::string(kDiaryInPc) + Repeat(kA, 40);
  sandbox.WriteDayFile(today, blankFirst + "\r\n" + pcDiary + "\r\n");
  // Row 2: a full stop or a comma where a row would end, at every length
  // around what a row holds; brackets and a long sound mark in prose.
  std::string stops;
  for (int count = 38; count <= 52; ++count)
    stops += Repeat(kA, count) + "\x81\x42\r\n" + Repeat(kA, count) + "\x81\x41\x82\xa2\r\n" + Repeat(kA, count) +
             "\x81v\r\n" + Repeat(kA, count - 1) + "\x81u\x82\xa0\r\n";
  sandbox.WriteDayFile(exe_test::YearsEarlier(today, 1), stops);
  // Row 3: a long path without a blank breaks after its slashes and hyphens.
  std::string path = "C:/";
  for (int segment = 0; segment < 12; ++segment) path += "diary-entries-of-" + std::to_string(segment) + "/";
  sandbox.WriteDayFile(exe_test::YearsEarlier(today, 2), path);

  Program program(sandbox);
  const MainWindow main(program, program.ShownMainWindow());

  const std::vector<std::string> first = DisplayLinesOf(main.memo1);
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(first[0].substr(0, 2), "A ");
  EXPECT_GE(first[0].size(), 2u + 2 * 40) << "the row after \"A \" is filled with Japanese";
  EXPECT_EQ(first[0] + first[1], blankFirst);
  EXPECT_EQ(first[2].substr(0, std::string_view(kDiaryInPc).size()), kDiaryInPc)
      << "the blank in \"PC\" does not end the row";

  const std::vector<std::string> second = DisplayLinesOf(main.memo2);
  ASSERT_GT(second.size(), 15u * 4);
  for (std::size_t row = 0; row < second.size(); ++row) {
    SCOPED_TRACE("display line " + std::to_string(row));
    EXPECT_FALSE(StartsAgainstTheRules(second[row])) << second[row];
    EXPECT_FALSE(EndsAgainstTheRules(second[row])) << second[row];
    EXPECT_GE(second[row].size(), 2u) << "no row of a lone mark";
  }

  const std::vector<std::string> third = DisplayLinesOf(main.memo3);
  ASSERT_GE(third.size(), 2u);
  for (std::size_t row = 0; row + 1 < third.size(); ++row) {
    SCOPED_TRACE(third[row]);
    const char last = third[row].back();
    EXPECT_TRUE(last == '/' || last == '-') << "a token is broken only after / or -";
  }
}

TEST_F(ReadingTest, DoubleClickAndCtrlArrowsTakeRunsOfOneKindOfCharacter) {
  const std::string day = std::string(kLibrary) + "\r\n" + kFineToday;
  const HWND box = OpenOnToday(day);
  ASSERT_FALSE(HasFailure());

  // A double-click on 図 takes 図書館, not the line.
  const std::size_t word = day.find(kLibraryWord);
  const auto position = static_cast<DWORD>(Ask(box, EM_POSFROMCHAR, word));
  const POINT onWord =
      OnScreen(box, {static_cast<short>(LOWORD(position)) + 3, static_cast<short>(HIWORD(position)) + 4});
  exe_test::DoubleClickAt(onWord);
  const std::pair<WORD, WORD> library{static_cast<WORD>(word),
                                      static_cast<WORD>(word + std::string_view(kLibraryWord).size())};
  EXPECT_TRUE(WaitUntil([&] { return SelectionOf(box) == library; }))
      << SelectionOf(box).first << ".." << SelectionOf(box).second;

  // Ctrl+Right through 「今日は晴れ。」: the bracket, 今日, は, 晴, れ, 。 one run each.
  const auto lineStart = static_cast<WORD>(day.find(kFineToday));
  exe_test::PressKey(VK_DOWN);
  exe_test::PressKey(VK_HOME);
  ASSERT_TRUE(WaitUntil([&] { return SelectionOf(box) == std::make_pair(lineStart, lineStart); }));
  for (const int stop : {2, 6, 8, 10, 12, 14}) {
    SCOPED_TRACE(stop);
    exe_test::PressKey(VK_RIGHT, exe_test::kControl);
    const auto wanted = static_cast<WORD>(lineStart + stop);
    EXPECT_TRUE(WaitUntil([&] { return SelectionOf(box) == std::make_pair(wanted, wanted); }))
        << SelectionOf(box).first - lineStart;
  }
}

// ---- scrolling as the system's controls do ------------------------------------

void TurnWheelOver(POINT screen, int delta) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_WHEEL;
  input.mi.mouseData = static_cast<DWORD>(delta);
  exe_test::MoveHeldButtonTo(screen);  // the wheel turns whatever lies under the pointer
  SendInput(1, &input, sizeof input);
}

// Part of the box's client area as the screen shows it.
std::vector<COLORREF> PixelsOf(HWND box, const RECT& area) {
  std::vector<COLORREF> pixels;
  POINT origin{0, 0};
  ClientToScreen(box, &origin);
  HDC screen = GetDC(nullptr);
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left; x < area.right; ++x) pixels.push_back(GetPixel(screen, origin.x + x, origin.y + y));
  ReleaseDC(nullptr, screen);
  return pixels;
}

TEST_F(ReadingTest, WholeRowsATouchpadsSmallWheelStepsAndTheThumbAtItsPlace) {
  // A hundred lines of different lengths, some of them wrapped.
  std::string day;
  for (int line = 1; line <= 100; ++line)
    day += "line " + std::to_string(line) + " " + std::string(static_cast<std::size_t>(line % 7) * 30, 'w') + "\r\n";
  const HWND box = OpenOnToday(day);
  ASSERT_FALSE(HasFailure());

  RECT client{};
  GetClientRect(box, &client);
  const auto yOf = [&](LRESULT offset) { return static_cast<short>(HIWORD(Ask(box, EM_POSFROMCHAR, offset))); };
  const int top = yOf(0);
  const int lineHeight = yOf(Ask(box, EM_LINEINDEX, 1)) - top;
  ASSERT_GT(lineHeight, 0);
  const int rows = (client.bottom - top) / lineHeight;
  const LONG rowsBottom = top + rows * lineHeight;
  ASSERT_LT(rowsBottom, client.bottom);
  // Under the last whole row only the background shows: no glyph tops of a
  // row cut in half.
  ASSERT_TRUE(WaitUntil([&] {
    const std::vector<COLORREF> strip = PixelsOf(box, {0, rowsBottom, client.right, client.bottom});
    return std::all_of(strip.begin(), strip.end(), [](COLORREF pixel) { return pixel == RGB(255, 255, 255); });
  })) << "the strip under row "
      << rows << " is not plain";

  // A touchpad's small deltas add up: a third of a notch is a row at three
  // rows a notch.
  UINT perNotch = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
  ASSERT_TRUE(perNotch > 0 && perNotch < static_cast<UINT>(WHEEL_DELTA));
  const POINT overBox = OnScreen(box, {client.right / 2, client.bottom / 2});
  for (LRESULT row = 1; row <= 3; ++row) {
    TurnWheelOver(overBox, -WHEEL_DELTA / static_cast<int>(perNotch));
    EXPECT_TRUE(WaitUntil([&] { return Ask(box, EM_GETFIRSTVISIBLELINE) == row; })) << Ask(box, EM_GETFIRSTVISIBLELINE);
  }

  // The thumb half way down shows the row half way down the text.
  const LRESULT lines = Ask(box, EM_GETLINECOUNT);
  const auto middle = static_cast<WORD>((lines - rows) / 2);
  Ask(box, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, middle));
  Ask(box, WM_VSCROLL, SB_ENDSCROLL);
  EXPECT_EQ(Ask(box, EM_GETFIRSTVISIBLELINE), middle) << "of " << lines << " display lines";
}

}  // namespace
