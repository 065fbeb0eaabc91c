// The text boxes as the user and the program meet them, on a real window:
// the text comes back as given, long lines wrap inside the box, the keys,
// the scroll bar, the wheel and the mouse move through the text, Ctrl+A and
// Ctrl+C copy it, and nothing the user types changes it. A build with
// TRINOKE_SYSTEM_EDIT runs the same cases on the system's EDIT control for
// comparison; Wine's EDIT fails some of them (it counts positions in
// characters rather than bytes, and knows no Ctrl+A).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/texts.h"
#include "tests/shared/huge_days.h"
#include "tests/support/clipboard_text.h"
#include "tests/support/key_input.h"
#include "tests/support/live_objects.h"
#include "tests/support/message_pump.h"
#include "tests/support/pixel_canvas.h"
#include "tests/win/text_box_form.h"
#include "win/base/fault_injection.h"
#include "win/base/win32.h"
#include "win/controls/form.h"
#include "win/controls/memo.h"

namespace {

namespace texts = trinoke::texts;
using test_support::PumpUntil;

constexpr char kFineDay[] = "\x90\xb0\x82\xea";  // 晴れ

bool UsesSystemEdit() { return std::string_view(win::TMemo::WindowClassName()) == "Edit"; }

std::string Numbered(int count) {
  std::string text;
  for (int line = 1; line <= count; ++line) {
    if (line > 1) text += "\r\n";
    text += "line " + std::to_string(line);
  }
  return text;
}

std::wstring FromCodePage932(std::string_view bytes) {
  const int length = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
  return wide;
}

using test_support::KeyInput;

using win_test::kControl;
using win_test::kNone;
using win_test::kShift;
using win_test::Press;

using test_support::ClipboardText;
using test_support::ClipboardUnicode;

void PutOnClipboard(const std::string& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
}

class TextViewTest : public testing::Test, protected win_test::TextBoxForm {
 protected:
  TextViewTest() : TextBoxForm("Text view test") {}

  std::pair<DWORD, DWORD> Selection() const {
    DWORD start = 0;
    DWORD end = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  bool SelectionIs(DWORD start, DWORD end) const { return Selection() == std::make_pair(start, end); }
  LRESULT FirstVisible() const { return Send(EM_GETFIRSTVISIBLELINE); }
  LRESULT LineCount() const { return Send(EM_GETLINECOUNT); }
  std::size_t LineIndex(LRESULT line) const {
    return static_cast<std::size_t>(Send(EM_LINEINDEX, static_cast<WPARAM>(line)));
  }
  SCROLLINFO ScrollBar() const {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(Memo(), SB_VERT, &info);
    return info;
  }
  int PageRows() const { return static_cast<int>(ScrollBar().nPage); }
  POINT PointOf(std::size_t offset) const {
    const auto position = static_cast<DWORD>(Send(EM_POSFROMCHAR, offset));
    return {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  }

  // The display lines as the box shows them, asked line by line.
  std::vector<std::string> DisplayLines() const {
    std::vector<std::string> lines;
    const std::string text = memo_.Text();
    const LRESULT count = LineCount();
    for (LRESULT line = 0; line < count; ++line) {
      const std::size_t start = LineIndex(line);
      const auto length = static_cast<std::size_t>(Send(EM_LINELENGTH, start));
      lines.push_back(text.substr(start, length));
    }
    return lines;
  }

  int TextWidth(const std::string& bytes) const {
    std::string shown = bytes;
    for (char& byte : shown)
      if (static_cast<unsigned char>(byte) < 0x20) byte = ' ';
    const std::wstring wide = FromCodePage932(shown);
    HDC dc = GetDC(Memo());
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(Send(WM_GETFONT)));
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(Memo(), dc);
    return size.cx;
  }
};

TEST_F(TextViewTest, GivesBackExactlyTheTextItWasGiven) {
  std::string twoMegabytes;
  for (int line = 0; twoMegabytes.size() < 2 * 1024 * 1024; ++line)
    twoMegabytes += "line " + std::to_string(line) + " \x93\xfa\x8bL of the diary\r\n";  // 日記
  std::string oneMegabyteLine;
  while (oneMegabyteLine.size() < 1024 * 1024)
    oneMegabyteLine +=
        "\x88\x9f"
        "abc\x82\xa0";  // 亜abcあ
  struct Row {
    const char* name;
    std::string text;
    bool forSystemEdit = true;  // EDIT changes a lone lead byte and takes minutes for a long line
  };
  const std::vector<Row> rows = {
      {"empty", ""},
      {"one word", "Memo1"},
      {"Japanese lines", std::string(kFineDay) + "\r\n\x8eU\x95\xe0\x82\xb5\x82\xbd"},  // 晴れ / 散歩した
      {"empty lines", "\r\n\r\nthird\r\n"},
      {"lone LF, lone CR, tab and control bytes",
       "a\nb\rc\td\x01"
       "e\x7f"},
      {"lead byte at the end", "abc\x82", false},
      {"2 MB of lines", twoMegabytes},
      {"1 MB single line", oneMegabyteLine, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (UsesSystemEdit() && !row.forSystemEdit) continue;
    SetWindowTextA(Memo(), row.text.c_str());
    EXPECT_EQ(static_cast<std::size_t>(GetWindowTextLengthA(Memo())), row.text.size());
    EXPECT_TRUE(memo_.Text() == row.text);

    // As the refresh fills it, in two pieces when there are two lines. (A
    // first piece of one empty line is no text yet: the next replaces it.)
    const std::size_t cut = row.text.find("\r\n");
    memo_.Clear();
    if (cut == std::string::npos || cut == 0) {
      memo_.AppendLines(row.text);
    } else {
      memo_.AppendLines(row.text.substr(0, cut));
      memo_.AppendLines(row.text.substr(cut + 2));
    }
    EXPECT_TRUE(memo_.Text() == row.text);

    // A buffer too small takes what fits and its NUL.
    char small[5] = {'?', '?', '?', '?', '?'};
    const auto copied = static_cast<std::size_t>(Send(WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)));
    EXPECT_EQ(copied, std::min<std::size_t>(row.text.size(), 4));
    EXPECT_EQ(std::string(small, copied), row.text.substr(0, copied));
    EXPECT_EQ(small[copied], '\0');

    // What is put in place of a selection at the end is appended.
    const auto length = static_cast<WPARAM>(row.text.size());
    Send(EM_SETSEL, length, static_cast<LPARAM>(length));
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("\r\nmore"));
    EXPECT_TRUE(memo_.Text() == row.text + "\r\nmore");
  }
}

TEST_F(TextViewTest, LongLineWrapsIntoDisplayLinesThatFitTheBox) {
  auto repeat = [](const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
  };
  struct Row {
    const char* name;
    std::string text;
    bool blanks;  // breaks come after blanks
  };
  const std::vector<Row> rows = {
      {"letters without blanks", repeat("abcdefghij", 3000), false},
      {"words and blanks", repeat("diary words ", 3000), true},
      {"Japanese without blanks", repeat("\x93\xfa\x8bL\x82\xf0\x8f\x91\x82\xad", 3000), false},  // 日記を書く
      {"trail bytes that look like letters", repeat("\x83\x41\x83\x5c\x95\x5c", 3000), false},    // アソ表
      {"half-width katakana", repeat("\xc6\xaf\xb7", 3000), false},                               // ﾆｯｷ
      {"lone LFs inside the line", repeat("lf\nlf\n", 3000), true},
  };
  RECT client{};
  GetClientRect(Memo(), &client);
  EXPECT_EQ(GetWindowLongPtrA(Memo(), GWL_STYLE) & WS_HSCROLL, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Show(row.text);
    const std::vector<std::string> lines = DisplayLines();
    ASSERT_GT(lines.size(), 10u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE("display line " + std::to_string(i));
      const std::string& line = lines[i];
      joined += line;
      ASSERT_FALSE(line.empty());
      // What shows fits: blanks at the end of a line may hang past the edge.
      const std::string visible = line.substr(0, line.find_last_not_of(" \n") + 1);
      EXPECT_LE(TextWidth(visible), client.right);
      if (i + 1 < lines.size()) {
        if (row.blanks) {
          EXPECT_TRUE(line.back() == ' ' || line.back() == '\n') << line;
        } else {
          // Without blanks the line is as full as it can be: one character
          // more would not have fitted.
          const auto lead = static_cast<unsigned char>(lines[i + 1][0]);
          const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
          EXPECT_GT(TextWidth(line + lines[i + 1].substr(0, doubleByte ? 2 : 1)), client.right - 8);
        }
      }
    }
    EXPECT_TRUE(joined == row.text);
    // No double-byte character is cut: every display line starts on a
    // character of its own.
    std::size_t offset = 0;
    std::size_t expectedStart = 0;
    for (const std::string& line : lines) {
      while (expectedStart < offset) {
        const auto byte = static_cast<unsigned char>(row.text[expectedStart]);
        expectedStart += ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) ? 2 : 1;
      }
      EXPECT_EQ(expectedStart, offset);
      offset += line.size();
    }
  }
}

TEST_F(TextViewTest, ScrollBarMovesTheTextAndTheFirstVisibleLineFollows) {
  Show(Numbered(300));
  ASSERT_EQ(LineCount(), 300);
  const int page = PageRows();
  ASSERT_GT(page, 3);
  struct Step {
    const char* name;
    WPARAM request;
    LRESULT first;
    bool dragging = false;  // the scroll bar shows the thumb where the user holds it
  };
  const std::vector<Step> steps = {
      {"line down", SB_LINEDOWN, 1},
      {"line down again", SB_LINEDOWN, 2},
      {"page down", SB_PAGEDOWN, 2 + page},
      {"line up", SB_LINEUP, 1 + page},
      {"thumb dragged to 50", MAKEWPARAM(SB_THUMBTRACK, 50), 50, true},
      {"thumb dragged on to 120", MAKEWPARAM(SB_THUMBTRACK, 120), 120, true},
      {"thumb let go at 100", MAKEWPARAM(SB_THUMBPOSITION, 100), 100},
      {"end of the drag", SB_ENDSCROLL, 100},
      {"bottom", SB_BOTTOM, 300 - page},
      {"no further down", SB_LINEDOWN, 300 - page},
      {"page up", SB_PAGEUP, 300 - 2 * page},
      {"top", SB_TOP, 0},
      {"no further up", SB_LINEUP, 0},
      {"page up at the top", SB_PAGEUP, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Send(WM_VSCROLL, step.request);
    EXPECT_EQ(FirstVisible(), step.first);
    const SCROLLINFO bar = ScrollBar();
    if (!step.dragging) {
      EXPECT_EQ(bar.nPos, step.first);
    }
    EXPECT_EQ(bar.nMax + 1, 300);
  }
  // The wheel: three lines a notch, as the system sets it by default.
  UINT wheelLines = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &wheelLines, 0);
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)));
  EXPECT_EQ(FirstVisible(), static_cast<LRESULT>(wheelLines));
  Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA));
  EXPECT_EQ(FirstVisible(), 0);
}

TEST_F(TextViewTest, HeldBoxSetsItsScrollBarOnceWithTheFinalTextAndRepaints) {
  Show(Numbered(300));
  UpdateWindow(Memo());
  ASSERT_EQ(ScrollBar().nMax + 1, 300);
  {
    const win::TMemoUpdate updating{&memo_};
    memo_.Clear();
    // Emptied for now: the bar goes on showing the old text, not an empty box.
    EXPECT_EQ(ScrollBar().nMax + 1, 300);
    memo_.AppendLines(Numbered(40));
    memo_.CaretToStart();
    EXPECT_EQ(ScrollBar().nMax + 1, 300);
    EXPECT_FALSE(GetUpdateRect(Memo(), nullptr, FALSE)) << "nothing is drawn while held";
  }
  EXPECT_EQ(ScrollBar().nMax + 1, 40);
  EXPECT_EQ(ScrollBar().nPos, 0);
  EXPECT_TRUE(GetUpdateRect(Memo(), nullptr, FALSE)) << "the new text is drawn once let go";
  EXPECT_EQ(FirstVisible(), 0);

  // An exception on the way leaves the box drawn with what it holds.
  try {
    const win::TMemoUpdate updating{&memo_};
    memo_.Clear();
    throw std::runtime_error("a day file cannot be read");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(LineCount(), 1);
  EXPECT_TRUE(ScrollBar().nMax + 1 <= 1) << ScrollBar().nMax;
}

TEST_F(TextViewTest, ThumbAtEitherEndShowsTheFirstOrLastLineHoweverRoughTheEstimate) {
  // Words a little wider than half the box, one to a display line: twice
  // the display lines that their bytes let one guess.
  std::string text = Numbered(50) + "\r\n";
  for (int word = 0; word < 400; ++word) text += std::string(60, 'w') + " ";
  text += "\r\nlast";
  Show(text);
  const LRESULT lines = LineCount();
  Show(text);  // afresh, nothing laid out beyond the first page
  const int page = PageRows();
  for (const char* end : {"bottom", "top"}) {
    SCOPED_TRACE(end);
    const SCROLLINFO before = ScrollBar();
    const int position = std::string_view(end) == "top" ? 0 : before.nMax - static_cast<int>(before.nPage) + 1;
    ASSERT_LT(position, 0x10000);
    Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, position));
    Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position));
    Send(WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(FirstVisible(), std::string_view(end) == "top" ? 0 : lines - page);
    const SCROLLINFO after = ScrollBar();
    EXPECT_EQ(after.nPos, std::string_view(end) == "top" ? 0 : after.nMax - static_cast<int>(after.nPage) + 1);
  }
}

TEST_F(TextViewTest, KeysMoveTheCaretAndScrollTheText) {
  const std::string text = Numbered(300);
  Show(text);
  ASSERT_NO_FATAL_FAILURE(Activate());
  const int page = PageRows();
  const auto length = static_cast<DWORD>(text.size());
  struct Step {
    const char* name;
    WORD key;
    unsigned modifiers;
    DWORD start;
    DWORD end;
    LRESULT first;
  };
  const auto lineStart = [&](int line) { return static_cast<DWORD>(text.find("line " + std::to_string(line + 1))); };
  const std::vector<Step> steps = {
      {"Ctrl+End", VK_END, kControl, length, length, 300 - page},
      {"Ctrl+Home", VK_HOME, kControl, 0, 0, 0},
      {"Down", VK_DOWN, kNone, lineStart(1), lineStart(1), 0},
      {"Right", VK_RIGHT, kNone, lineStart(1) + 1, lineStart(1) + 1, 0},
      {"Shift+End", VK_END, kShift, lineStart(1) + 1, lineStart(1) + 6, 0},
      {"Left drops the selection", VK_LEFT, kNone, lineStart(1) + 1, lineStart(1) + 1, 0},
      {"Home", VK_HOME, kNone, lineStart(1), lineStart(1), 0},
      {"Ctrl+Right to the next word", VK_RIGHT, kControl, lineStart(1) + 5, lineStart(1) + 5, 0},
      {"Ctrl+Right to the line end", VK_RIGHT, kControl, lineStart(1) + 6, lineStart(1) + 6, 0},
      {"Ctrl+Left to the word's start", VK_LEFT, kControl, lineStart(1) + 5, lineStart(1) + 5, 0},
      {"Ctrl+Shift+Left over a word and its blank", VK_LEFT, kControl | kShift, lineStart(1), lineStart(1) + 5, 0},
      {"Home again", VK_HOME, kNone, lineStart(1), lineStart(1), 0},
      {"Left to the line before", VK_LEFT, kNone, lineStart(0) + 6, lineStart(0) + 6, 0},
      {"Right over the line end", VK_RIGHT, kNone, lineStart(1), lineStart(1), 0},
      {"Shift+Down", VK_DOWN, kShift, lineStart(1), lineStart(2), 0},
      {"Up", VK_UP, kNone, lineStart(1), lineStart(1), 0},
      {"Page Down", VK_NEXT, kNone, lineStart(1 + page), lineStart(1 + page), page},
      {"Page Up", VK_PRIOR, kNone, lineStart(1), lineStart(1), 0},
      {"Shift+Ctrl+End", VK_END, kShift | kControl, lineStart(1), length, 300 - page},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    Press(step.key, step.modifiers);
    EXPECT_TRUE(PumpUntil([&] { return SelectionIs(step.start, step.end); }))
        << Selection().first << "-" << Selection().second;
    EXPECT_EQ(FirstVisible(), step.first);
  }
  // The caret back at the start shows the first line again.
  memo_.CaretToStart();
  EXPECT_TRUE(SelectionIs(0, 0));
  EXPECT_EQ(FirstVisible(), 0);
}

// Up and Down keep the column they aim at only while they repeat: after
// Ctrl+A or the menu's Select All they aim from where the caret is.
TEST_F(TextViewTest, UpAndDownAimAfreshAfterSelectAll) {
  if (UsesSystemEdit()) GTEST_SKIP() << "Wine's EDIT knows no Ctrl+A";
  const std::string text = "abcdefghij\r\nabcdefghij\r\nabc";
  const auto length = static_cast<DWORD>(text.size());
  Show(text);
  ASSERT_NO_FATAL_FAILURE(Activate());
  struct Row {
    const char* name;
    void (*selectAll)(HWND);
  };
  const std::vector<Row> rows = {
      {"Ctrl+A", [](HWND) { Press('A', kControl); }},
      {"the context menu's Select All",
       [](HWND memo) {
         // Its mnemonic, waiting in the queue when the menu opens; the
         // Escapes close a menu that did not take it.
         Press('A');
         Press(VK_ESCAPE);
         SendMessageA(memo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(memo), -1);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Send(EM_SETSEL, 8, 8);
    Press(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return SelectionIs(20, 20); })) << Selection().first << "-" << Selection().second;
    row.selectAll(Memo());
    ASSERT_TRUE(PumpUntil([&] { return SelectionIs(0, length); })) << Selection().first << "-" << Selection().second;
    Press(VK_UP);
    EXPECT_TRUE(PumpUntil([&] { return SelectionIs(15, 15); })) << Selection().first << "-" << Selection().second;
  }
}

TEST_F(TextViewTest, CtrlAThenCtrlCPutsTheWholeTextOnTheClipboard) {
  const std::string text = std::string(kFineDay) + "\r\nsecond line\r\n\x8eU\x95\xe0";  // 晴れ / second line / 散歩
  Show(text);
  ASSERT_NO_FATAL_FAILURE(PutOnClipboard("something else"));
  ASSERT_NO_FATAL_FAILURE(Activate());
  Press('A', kControl);
  ASSERT_TRUE(PumpUntil([&] { return SelectionIs(0, static_cast<DWORD>(text.size())); }));
  Press('C', kControl);
  ASSERT_TRUE(PumpUntil([&] { return ClipboardText() == text; })) << ClipboardText();
  EXPECT_EQ(ClipboardUnicode(), L"\u6674\u308c\r\nsecond line\r\n\u6563\u6b69");
  EXPECT_EQ(memo_.Text(), text);

  // A part of it, chosen with Shift and the arrows.
  memo_.CaretToStart();
  Press(VK_RIGHT, kShift);
  Press(VK_RIGHT, kShift);
  ASSERT_TRUE(PumpUntil([&] { return SelectionIs(0, 4); }));
  Press('C', kControl);
  EXPECT_TRUE(PumpUntil([&] { return ClipboardText() == kFineDay; })) << ClipboardText();
}

// A clipboard viewer or another tool may hold the clipboard open just as
// the copy comes: the copy waits for it a moment instead of being lost.
TEST_F(TextViewTest, ACopyWhileAnotherHoldsTheClipboardOpenForAMomentIsNotLost) {
  const std::string text = std::string(kFineDay) + "\r\nsecond line";
  Show(text);
  ASSERT_NO_FATAL_FAILURE(PutOnClipboard("something else"));
  ASSERT_NO_FATAL_FAILURE(Activate());
  Press('A', kControl);
  ASSERT_TRUE(PumpUntil([&] { return SelectionIs(0, static_cast<DWORD>(text.size())); }));
  HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread holder([held] {
    const bool open = OpenClipboard(nullptr) != FALSE;
    SetEvent(held);
    Sleep(80);
    if (open) CloseClipboard();
  });
  WaitForSingleObject(held, INFINITE);
  CloseHandle(held);
  Press('C', kControl);
  const bool copied = PumpUntil([&] { return ClipboardText() == text; });
  holder.join();
  EXPECT_TRUE(copied) << ClipboardText();
}

TEST_F(TextViewTest, TypingChangesNothing) {
  const std::string text = std::string(kFineDay) + "\r\nsecond line";
  Show(text);
  ASSERT_NO_FATAL_FAILURE(PutOnClipboard("pasted"));
  ASSERT_NO_FATAL_FAILURE(Activate());
  Press(VK_END, kControl);  // the caret where typing would insert
  ASSERT_TRUE(PumpUntil([&] { return SelectionIs(static_cast<DWORD>(text.size()), static_cast<DWORD>(text.size())); }));
  for (WORD key : {WORD{'X'}, WORD{'1'}, WORD{VK_SPACE}, WORD{VK_RETURN}, WORD{VK_BACK}, WORD{VK_DELETE},
                   WORD{VK_ESCAPE}, WORD{VK_TAB}})
    Press(key);
  Press(VK_BACK, kShift);
  Press('V', kControl);
  Press('X', kControl);
  Press('Z', kControl);
  Press(VK_INSERT, kShift);
  Press(VK_DELETE, kShift);
  Press(VK_HOME, kControl);  // once the caret is back at the start, every key before has been seen
  ASSERT_TRUE(PumpUntil([&] { return SelectionIs(0, 0); }));
  EXPECT_EQ(memo_.Text(), text);
  EXPECT_EQ(GetFocus(), Memo());

  // Nor do the editing messages.
  Send(EM_SETSEL, 0, -1);
  Send(WM_CHAR, 'q');
  Send(WM_CUT);
  Send(WM_PASTE);
  Send(WM_CLEAR);
  Send(WM_UNDO);
  EXPECT_EQ(memo_.Text(), text);
}

TEST_F(TextViewTest, ClickFocusesAndPlacesTheCaretDragAndDoubleClickSelect) {
  const std::string text = "first line\r\nsecond words here\r\nthird";
  Show(text);
  ASSERT_NO_FATAL_FAILURE(Activate());
  SetFocus(other_.Handle());
  ASSERT_EQ(GetFocus(), other_.Handle());

  const std::size_t second = text.find("second");
  const std::size_t words = text.find("words");
  const std::size_t here = text.find("here");
  const auto inside = [&](std::size_t offset) {
    const POINT point = PointOf(offset);
    return MAKELPARAM(point.x + 1, point.y + 3);
  };
  Send(WM_LBUTTONDOWN, MK_LBUTTON, inside(second));
  Send(WM_LBUTTONUP, 0, inside(second));
  EXPECT_EQ(GetFocus(), Memo());
  EXPECT_TRUE(SelectionIs(static_cast<DWORD>(second), static_cast<DWORD>(second)));

  Send(WM_LBUTTONDOWN, MK_LBUTTON, inside(words));
  Send(WM_MOUSEMOVE, MK_LBUTTON, inside(here));
  Send(WM_LBUTTONUP, 0, inside(here));
  EXPECT_TRUE(SelectionIs(static_cast<DWORD>(words), static_cast<DWORD>(here)));

  Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, inside(second));
  Send(WM_LBUTTONUP, 0, inside(second));
  EXPECT_TRUE(SelectionIs(static_cast<DWORD>(second), static_cast<DWORD>(words)));

  Send(WM_LBUTTONDOWN, MK_LBUTTON, inside(words + 2));
  Send(WM_LBUTTONUP, 0, inside(words + 2));
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, inside(words + 2));
  Send(WM_LBUTTONUP, 0, inside(words + 2));
  const auto [start, end] = Selection();
  EXPECT_EQ(start, words);
  EXPECT_TRUE(end == words + 5 || end == words + 6) << end;  // the word, with or without its blank
}

TEST_F(TextViewTest, PaintsInTheColoursTheFormGivesAndShowsTheSelectionWhenFocused) {
  memo_.SetColor(0x0000FFFF);      // yellow, as TColor 0x00BBGGRR
  memo_.SetFontColor(0x000000FF);  // red
  Show("WWWWWWWW MMMMMMMM");
  RECT client{};
  GetClientRect(Memo(), &client);

  const test_support::PixelCanvas canvas(client.right, client.bottom);
  ASSERT_TRUE(canvas.Made());
  const auto count = [&](const test_support::Picture& shown, COLORREF wanted) {
    int found = 0;
    for (COLORREF pixel : shown.pixels) found += pixel == wanted ? 1 : 0;
    return found;
  };
  const auto paint = [&] {
    GdiFlush();
    SendMessageA(Memo(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
    return canvas.Read();
  };

  const test_support::Picture colours = paint();
  constexpr COLORREF kYellow = RGB(255, 255, 0);
  EXPECT_EQ(colours.At(client.right - 2, client.bottom - 2), kYellow);
  EXPECT_EQ(colours.At(client.right / 2, client.bottom / 2), kYellow);
  // The text is drawn in red (smoothed edges may blend into the yellow).
  int reddish = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < client.right; ++x) {
      const COLORREF pixel = colours.At(x, y);
      reddish += GetRValue(pixel) > 128 && GetGValue(pixel) < 96 ? 1 : 0;
    }
  EXPECT_GT(reddish, 20);

  // Selected and focused: the system's highlight behind the selected text.
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  Send(EM_SETSEL, 0, 8);
  EXPECT_EQ(count(paint(), highlight), 0) << "a selection shown without the focus";
  ASSERT_NO_FATAL_FAILURE(Activate());
  EXPECT_GT(count(paint(), highlight), 100);
}

TEST_F(TextViewTest, LaysTheTextOutAgainForAnotherFontOrWidth) {
  std::string text;
  for (int word = 0; word < 300; ++word) text += "word" + std::to_string(word) + " ";
  Show(text);
  const LRESULT lines = LineCount();
  ASSERT_GT(lines, 5);

  HFONT bigger = CreateFontA(-24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, texts::kWindowFontFace);
  ASSERT_NE(bigger, nullptr);
  Send(WM_SETFONT, reinterpret_cast<WPARAM>(bigger), TRUE);
  EXPECT_EQ(reinterpret_cast<HFONT>(Send(WM_GETFONT)), bigger);
  EXPECT_GT(LineCount(), lines * 3 / 2);
  Send(WM_SETFONT, reinterpret_cast<WPARAM>(form_.FontHandle()), TRUE);
  EXPECT_EQ(LineCount(), lines);
  DeleteObject(bigger);

  RECT bounds{};
  GetWindowRect(Memo(), &bounds);
  SetWindowPos(Memo(), nullptr, 0, 0, (bounds.right - bounds.left) / 2, bounds.bottom - bounds.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_GT(LineCount(), lines * 3 / 2);
  EXPECT_TRUE(memo_.Text() == text);
}

TEST_F(TextViewTest, TakesTheFontItIsGiven) {
  EXPECT_EQ(reinterpret_cast<HFONT>(Send(WM_GETFONT)), form_.FontHandle());
  EXPECT_EQ(Send(WM_GETDLGCODE) & (DLGC_WANTARROWS | DLGC_WANTCHARS), DLGC_WANTARROWS | DLGC_WANTCHARS);
  EXPECT_NE(GetWindowLongPtrA(Memo(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_NE(GetWindowLongPtrA(Memo(), GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_NE(GetWindowLongPtrA(Memo(), GWL_STYLE) & WS_TABSTOP, 0);
}

// Huge days keep their whole text, and the ends of the scroll range are
// exact however rough the estimate of the middle is. What they cost in time
// is measured in bench/huge_text_bench.cpp.
TEST_F(TextViewTest, HugeTextsKeepTheirTextAndReachBothEndsExactly) {
  for (const test_texts::HugeDay& row : test_texts::HugeDays()) {
    SCOPED_TRACE(row.name);
    if (UsesSystemEdit() && !row.forSystemEdit) continue;
    const std::string text = test_texts::TextOf(row);
    Show(text);
    UpdateWindow(Memo());
    EXPECT_EQ(static_cast<std::size_t>(GetWindowTextLengthA(Memo())), text.size());
    const LRESULT lines = LineCount();
    Send(WM_VSCROLL, SB_BOTTOM);
    UpdateWindow(Memo());
    const SCROLLINFO bar = ScrollBar();
    EXPECT_EQ(bar.nPos + static_cast<int>(bar.nPage), bar.nMax + 1);
    EXPECT_EQ(FirstVisible() + PageRows(), lines);
    for (int i = 0; i < 100; ++i) Send(WM_VSCROLL, SB_LINEUP);
    EXPECT_EQ(FirstVisible() + PageRows(), lines - 100);
    Send(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(ScrollBar().nPos, 0);
    EXPECT_EQ(FirstVisible(), 0);
  }
  memo_.Clear();
}

}  // namespace

// ---- scrolling as the system's controls do ----------------------------------

class TextViewScrollingTest : public TextViewTest {
 protected:
  int LineHeight() {
    Show(Numbered(3));
    return PointOf(LineIndex(1)).y - PointOf(0).y;
  }
  RECT Client() const {
    RECT client{};
    GetClientRect(Memo(), &client);
    return client;
  }
  void Wheel(int delta) const { Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta)))); }
};

TEST_F(TextViewScrollingTest, ShowsWholeRowsOnlyWithTheBackgroundUnderTheLast) {
  if (UsesSystemEdit()) GTEST_SKIP() << "the system's EDIT is the model here";
  const int lineHeight = LineHeight();
  ASSERT_GT(lineHeight, 0);
  memo_.SetColor(0x0000FFFF);  // yellow
  Show(Numbered(100));
  const RECT client = Client();
  const int rows = PageRows();
  EXPECT_EQ(rows, (client.bottom - 1) / lineHeight);
  const int rowsBottom = 1 + rows * lineHeight;
  ASSERT_LT(rowsBottom, client.bottom) << "the box must leave a strip for this test";

  const test_support::PixelCanvas canvas(client.right, client.bottom);
  ASSERT_TRUE(canvas.Made());
  GdiFlush();
  Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
  const test_support::Picture shown = canvas.Read();
  constexpr COLORREF kYellow = RGB(255, 255, 0);
  int drawnInStrip = 0;
  for (int y = rowsBottom; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) drawnInStrip += shown.At(x, y) != kYellow ? 1 : 0;
  EXPECT_EQ(drawnInStrip, 0) << "glyphs of a cut row under the last whole one";
  int drawnInLastRow = 0;
  for (int y = rowsBottom - lineHeight; y < rowsBottom; ++y)
    for (int x = 0; x < client.right; ++x) drawnInLastRow += shown.At(x, y) != kYellow ? 1 : 0;
  EXPECT_GT(drawnInLastRow, 10) << "the last whole row is drawn";

  // Paging down moves by the whole rows shown.
  Send(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(FirstVisible(), rows);
}

TEST_F(TextViewScrollingTest, WheelDeltasOfLessThanANotchAddUpToRows) {
  Show(Numbered(300));
  UINT perNotch = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
  ASSERT_GT(perNotch, 0u);
  ASSERT_LT(perNotch, static_cast<UINT>(WHEEL_DELTA));
  const int rowDelta = WHEEL_DELTA / static_cast<int>(perNotch);

  Wheel(-WHEEL_DELTA);
  EXPECT_EQ(FirstVisible(), static_cast<LRESULT>(perNotch)) << "a whole notch";
  Wheel(-rowDelta);
  EXPECT_EQ(FirstVisible(), static_cast<LRESULT>(perNotch + 1)) << "a touchpad's row's worth";
  Wheel(-rowDelta / 2);
  EXPECT_EQ(FirstVisible(), static_cast<LRESULT>(perNotch + 1)) << "half a row waits";
  Wheel(-(rowDelta - rowDelta / 2));
  EXPECT_EQ(FirstVisible(), static_cast<LRESULT>(perNotch + 2)) << "the other half completes it";
  Wheel(rowDelta);
  EXPECT_EQ(FirstVisible(), static_cast<LRESULT>(perNotch + 1)) << "and back up";

  // A page a notch when the system asks for it; the setting is put back on
  // every way out.
  struct WheelSetting {
    UINT saved;
    ~WheelSetting() { SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, saved, nullptr, 0); }
  } restore{perNotch};
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0));
  Send(WM_VSCROLL, SB_TOP);
  Wheel(-WHEEL_DELTA);
  EXPECT_EQ(FirstVisible(), PageRows());
}

TEST_F(TextViewScrollingTest, ThumbShowsTheRowAtItsFractionOfTheText) {
  // Words a little wider than half the box, one to a display line: twice the
  // display lines their bytes let one guess, in a day long enough that the
  // bar starts from that guess.
  std::string text;
  for (int line = 0; line < 400; ++line) {
    for (int word = 0; word < 4; ++word) text += std::string(60, 'w') + " ";
    text += "\r\n" + Numbered(4) + "\r\n";
  }
  ASSERT_GT(text.size(), 64u * 1024);
  const struct {
    const char* name;
    std::string text;
  } days[] = {{"a long day of wrapped lines", text}, {"a short day", Numbered(100)}};
  for (const auto& day : days) {
    SCOPED_TRACE(day.name);
    Show(day.text);
    const LRESULT rows = LineCount();
    Show(day.text);  // afresh: nothing laid out beyond the first page
    const SCROLLINFO bar = ScrollBar();
    const int page = static_cast<int>(bar.nPage);
    const int bottom = bar.nMax - page + 1;
    ASSERT_GT(bottom, 1);
    for (const int position : {bottom / 2, bottom / 4, bottom - 1}) {
      SCOPED_TRACE(position);
      Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, position));
      const double wanted = static_cast<double>(position) * static_cast<double>(rows - page) / bottom;
      EXPECT_NEAR(static_cast<double>(FirstVisible()), wanted, 0.5);
    }
    Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, bottom / 2));
    Send(WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_EQ(ScrollBar().nMax + 1, rows) << "once laid out, the bar shows the exact range";
  }
}

TEST_F(TextViewScrollingTest, DragPastAnEdgeScrollsWhileTheButtonIsHeldAndSelectsOnlyWhatShows) {
  const std::string text = Numbered(300);
  Show(text);
  ASSERT_NO_FATAL_FAILURE(Activate());
  const RECT client = Client();
  const auto at = [](int x, int y) { return MAKELPARAM(x, y); };
  Send(WM_LBUTTONDOWN, MK_LBUTTON, at(20, PointOf(LineIndex(1)).y + 3));
  const std::size_t anchor = Selection().first;
  Send(WM_MOUSEMOVE, MK_LBUTTON, at(20, client.bottom + 30));
  // No further move: the text goes on scrolling on its own.
  ASSERT_TRUE(PumpUntil([&] { return FirstVisible() >= 8; })) << FirstVisible();
  const auto endVisible = [&] {
    const LRESULT endLine = Send(EM_LINEFROMCHAR, Selection().second);
    const LRESULT first = FirstVisible();
    return endLine >= first && endLine < first + PageRows();
  };
  EXPECT_TRUE(endVisible()) << "selection end on line " << Send(EM_LINEFROMCHAR, Selection().second)
                            << ", first visible " << FirstVisible();
  EXPECT_EQ(Selection().first, anchor);

  // Back above the top edge: it scrolls back to the first line.
  Send(WM_MOUSEMOVE, MK_LBUTTON, at(20, -30));
  ASSERT_TRUE(PumpUntil([&] { return FirstVisible() == 0; })) << FirstVisible();
  EXPECT_TRUE(endVisible());
  Send(WM_LBUTTONUP, 0, at(20, -30));
  const LRESULT stopped = FirstVisible();
  Send(WM_MOUSEMOVE, 0, at(20, client.bottom + 30));
  test_support::PumpPending();
  EXPECT_EQ(FirstVisible(), stopped) << "a move after the button went up is no drag";
  EXPECT_EQ(Selection().second, anchor);
  EXPECT_EQ(Send(EM_LINEFROMCHAR, Selection().first), 0);
}

TEST_F(TextViewScrollingTest, ADragThatLosesTheFocusOrTheCaptureStopsScrolling) {
  const struct {
    const char* name;
    void (*takeAway)(HWND memo, HWND other);
  } rows[] = {
      {"the focus to the other box", [](HWND, HWND other) { SetFocus(other); }},
      {"the capture to another window", [](HWND, HWND other) { SetCapture(other); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Show(Numbered(300));
    ASSERT_NO_FATAL_FAILURE(Activate());
    const RECT client = Client();
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, client.bottom + 30));
    ASSERT_TRUE(PumpUntil([&] { return FirstVisible() >= 3; })) << FirstVisible();
    row.takeAway(Memo(), other_.Handle());
    ReleaseCapture();
    test_support::PumpPending();
    const LRESULT stopped = FirstVisible();
    // A tick of the drag's timer still on its way scrolls no further.
    Send(WM_TIMER, 1);
    test_support::PumpPending();
    EXPECT_EQ(FirstVisible(), stopped);
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, client.bottom + 30));
    Send(WM_TIMER, 1);
    EXPECT_EQ(FirstVisible(), stopped) << "a move after the drag ended is no drag";
  }
}

// ---- painting when the system is short of GDI objects ---------------------------

TEST_F(TextViewTest, PaintsWithoutItsOwnBitmapWhenNoneCanBeMadeAndGivesBackWhatItMade) {
  memo_.SetColor(0x0000FFFF);  // yellow
  Show(Numbered(20));
  RECT client{};
  GetClientRect(Memo(), &client);
  const test_support::PixelCanvas canvas(client.right, client.bottom);
  ASSERT_TRUE(canvas.Made());
  const auto inked = [&] {
    GdiFlush();
    const test_support::Picture shown = canvas.Read();
    int ink = 0;
    for (COLORREF pixel : shown.pixels) ink += pixel != RGB(255, 255, 0) ? 1 : 0;
    return ink;
  };
  // A first paint makes what the box keeps (its background brush).
  Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  // The off-screen DC, then the bitmap: each in turn cannot be made.
  for (long nth : {1L, 2L}) {
    SCOPED_TRACE(nth);
    const test_support::LiveObjects before = test_support::CountLiveObjects();
    FillRect(canvas.Dc(), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    win::faults::Arm(win::FaultPoint::GdiObject, nth);
    Send(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    EXPECT_TRUE(win::faults::Struck());
    win::faults::Arm(win::FaultPoint::GdiObject, 0);
    const int ink = inked();
    EXPECT_GT(ink, 0) << "the text is drawn straight onto the target";
    EXPECT_LT(ink, client.right * client.bottom / 2) << "over the box's own background, not left black";
    EXPECT_EQ(test_support::CountLiveObjects(), before);
  }
}
