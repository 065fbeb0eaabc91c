// Each call that can fail, made to fail once, in turn: over one refresh,
// over the making of the main window, over what a user does with a box
// (the focus and its caret, a drag's autoscroll, a copy) and over what a
// screen reader asks of a box's text, every allocation included. Every
// failure gives at most one error box (none where the program has a
// fallback), no box shows a line it should not (a comment, a line whose end
// was not read, or the day before under the new date), no paint is left to
// loop, the next step shows the days, and the live Windows objects and the
// heap come back to where they were. The days are in Shift-JIS, UTF-8 and
// UTF-16, and a screen reader's provider listens to the boxes throughout the
// refresh's sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/texts.h"
#include "tests/app/app_fixture.h"
#include "tests/support/clipboard_text.h"
#include "tests/support/live_objects.h"
#include "tests/support/message_pump.h"
#include "tests/support/picture_files.h"
#include "tests/support/ui_automation.h"
#include "win/base/fault_injection.h"
#include "win/controls/application.h"
#include "win/text_view/text_scroller.h"

namespace app_test {
namespace {

using test_support::CountLiveObjects;
using win::FaultPoint;
namespace texts = trinoke::texts;

struct Point {
  FaultPoint point;
  const char* name;
};
const Point kPoints[] = {
    {FaultPoint::GdiObject, "GDI object"},    {FaultPoint::Window, "window"},
    {FaultPoint::DayText, "day text"},        {FaultPoint::FileRead, "ReadFile"},
    {FaultPoint::FileOpen, "CreateFile"},     {FaultPoint::FileSize, "GetFileSizeEx"},
    {FaultPoint::FileClose, "CloseHandle"},   {FaultPoint::RegistryKey, "registry key"},
    {FaultPoint::PictureCodec, "WIC object"}, {FaultPoint::Memory, "allocation"},
    {FaultPoint::ComString, "BSTR"},          {FaultPoint::ComArray, "SAFEARRAY"},
};
// What a user does with a box calls these.
const Point kUsePoints[] = {
    {FaultPoint::Caret, "CreateCaret"},
    {FaultPoint::Timer, "SetTimer"},
    {FaultPoint::Clipboard, "clipboard"},
};
// What a screen reader asks of a box's text calls these.
const Point kReaderPoints[] = {
    {FaultPoint::ComString, "BSTR"},
    {FaultPoint::ComArray, "SAFEARRAY"},
    {FaultPoint::Memory, "allocation"},
};

enum class Encoding { ShiftJis, Utf8, Utf16 };

// The row of each day: today in Shift-JIS, a year before in UTF-8 (without
// a mark, told by its Japanese), two years before in UTF-16.
Encoding EncodingOfDay(const std::string& day) {
  if (day.starts_with("2024")) return Encoding::ShiftJis;
  return day.starts_with("2023") ? Encoding::Utf8 : Encoding::Utf16;
}

struct Day {
  std::string file;   // its bytes
  std::string shown;  // its diary text in the code page
};

// Two pieces of the reader and more, so a read fails at its start, in its
// middle and at its end; a comment line crosses the first piece's end,
// where a read that fails leaves the line unfinished.
Day DayText(const std::string& title) {
  const Encoding encoding = EncodingOfDay(title);
  Day day;
  if (encoding == Encoding::Utf16) day.file = "\xff\xfe";
  const auto add = [&](const std::string& ascii, bool comment) {
    for (const char c : ascii) {
      day.file += c;
      if (encoding == Encoding::Utf16) day.file += '\0';
    }
    // 日記, and the line end.
    day.file += encoding == Encoding::ShiftJis ? "\x93\xfa\x8b\x4c\r\n"
                : encoding == Encoding::Utf8   ? "\xe6\x97\xa5\xe8\xa8\x98\r\n"
                                               : std::string("\xe5\x65\x18\x8a\r\0\n\0", 8);
    if (comment) return;
    if (!day.shown.empty()) day.shown += "\r\n";
    day.shown += ascii + "\x93\xfa\x8b\x4c";
  };
  add(title, false);
  add("// a comment", true);
  while (day.file.size() < 65500) add("a line of the day " + title, false);
  add("// hidden, across the end of the first piece read", true);
  while (day.file.size() < 150000) add("a line of the day " + title, false);
  return day;
}

// Whether a box's text is whole diary lines of the day from its start (or
// nothing): never a hidden line, never one cut off.
bool IsWholeLinesOf(const std::string& text, const std::string& shown) {
  if (text.empty()) return true;
  if (text.size() > shown.size() || shown.compare(0, text.size(), text) != 0) return false;
  return text.size() == shown.size() || shown.compare(text.size(), 2, "\r\n") == 0;
}

// The error boxes the program shows, taken instead of shown.
class Boxes {
 public:
  Boxes() {
    win::Application.OnException = [this](const std::string& text) { texts_.push_back(text); };
  }
  Boxes(const Boxes&) = delete;
  Boxes& operator=(const Boxes&) = delete;
  ~Boxes() { win::Application.OnException = nullptr; }
  std::vector<std::string> Take() { return std::exchange(texts_, {}); }

 private:
  std::vector<std::string> texts_;
};

// Dispatches what is queued, paints included, up to a bound: a paint that
// failed and stayed invalid would keep the queue from ever running dry.
bool QueueRunsDry() {
  MSG message;
  for (int i = 0; i < 1000; ++i) {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return true;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return false;
}

// Counts the calls a run makes at each point (callsAt), then makes each of
// them fail in turn and runs again (failedRun), with the point and the call
// in every failure message. The points swept are added up in tally.
// failedRun arms the fault itself (win::faults::Arm(point, nth)), at the
// moment the run of the program begins.
template <typename CallsAt, typename FailedRun>
int SweepEveryCall(std::span<const Point> points, CallsAt callsAt, FailedRun failedRun, std::string& tally) {
  int swept = 0;
  for (const Point& point : points) {
    const long calls = callsAt(point.point);
    tally.append(" ").append(point.name).append(" ").append(std::to_string(calls)).append(";");
    for (long nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE(std::string(point.name) + " " + std::to_string(nth) + " of " + std::to_string(calls));
      ++swept;
      failedRun(point.point, nth);
    }
  }
  return swept;
}

// The one box an out-of-memory error gives, or none where the program has a
// fallback (a paint, a brush, a screen reader's event).
testing::AssertionResult AtMostTheOutOfMemoryBox(const std::vector<std::string>& shown) {
  if (shown.empty() || shown == std::vector<std::string>{std::string(texts::kOutOfMemory) + "."})
    return testing::AssertionSuccess();
  testing::AssertionResult failure = testing::AssertionFailure() << shown.size() << " boxes:";
  for (const std::string& text : shown) failure << " \"" << text << "\"";
  return failure;
}

class FaultSweepTest : public DiaryTest {
 protected:
  FaultSweepTest() {
    for (const char* day : {"20240305", "20230305", "20220305", "20240306", "20230306", "20220306"}) {
      days_[day] = DayText(day);
      WriteDay(day, days_[day].file);
    }
    // A picture that changes at every step, so each refresh decodes one.
    const test_support::Picture picture = test_support::CellPicture(24, 16, 8);
    for (const char* name : {"wall1.bmp", "wall2.bmp"})
      test_support::WriteFileBytes(DataFolder() + name, test_support::BmpBytes(picture));
    test_support::SetTodayString("Paint", "2");
    test_support::SetTodayString("WallFile", DataFolder() + "wall1.bmp");
  }
  ~FaultSweepTest() override { win::faults::Arm(FaultPoint::None, 0); }

  // A click on "次" or "前" as the user makes it, through the button's own
  // window procedure, with the settings changed beforehand as a user might;
  // begin runs right before the click, when only the program runs.
  template <typename Begin>
  void Step(TZandrekform& form, Begin begin) {
    forward_ = !forward_;
    test_support::SetTodayString("FormColor", forward_ ? "$FF0000" : "$00FF00");
    test_support::SetTodayString("WallFile", DataFolder() + (forward_ ? "wall1.bmp" : "wall2.bmp"));
    HWND button = (forward_ ? form.SpeedButton2 : form.SpeedButton1)->Handle();
    begin();
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Brushes are made while the controls paint: what the step made
    // invalid is painted now, as the screen would show it.
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(QueueRunsDry()) << "a paint keeps coming back";
  }
  void Step(TZandrekform& form) {
    Step(form, [] {});
  }

  // The days of one side of the steps, "yyyymmdd" of each row.
  static std::vector<std::string> DaysOf(bool forward) {
    if (forward) return {"20240306", "20230306", "20220306"};
    return {"20240305", "20230305", "20220305"};
  }

  // After a step that failed: each box shows whole lines of the day its
  // date label names, the new one or (when the step failed before the
  // dates changed) the one before, or nothing.
  void ExpectNoLineShownThatShouldNotBe(const TZandrekform& form) {
    const auto rows = Rows(form);
    for (std::size_t row = 0; row < 3; ++row) {
      const std::string text = rows[row].memo->Text();
      const std::string day = DaysOf(forward_)[row];
      const bool newDate =
          rows[row].date->Caption() == DateCaption(day.substr(0, 4), day.substr(4, 2), day.substr(6, 2));
      const std::string dated = newDate ? day : DaysOf(!forward_)[row];
      EXPECT_TRUE(IsWholeLinesOf(text, days_[dated].shown))
          << "row " << row + 1 << " under the date of " << dated << " shows " << text.size() << " bytes ending in "
          << text.substr(text.size() - std::min<std::size_t>(text.size(), 60));
    }
  }

  // The days of the step just made, all three rows filled.
  void ExpectDaysShown(const TZandrekform& form) {
    const auto rows = Rows(form);
    for (std::size_t row = 0; row < 3; ++row) {
      const std::string day = DaysOf(forward_)[row];
      EXPECT_EQ(rows[row].date->Caption(), DateCaption(day.substr(0, 4), day.substr(4, 2), day.substr(6, 2)));
      EXPECT_TRUE(rows[row].memo->Text() == days_[day].shown) << "row " << row + 1;
    }
  }

  // A box of a UTF-8 or UTF-16 day makes its code page form the first time
  // an ANSI message reads it and keeps it until its text changes: the heap
  // is weighed with every box read, so such a form is not taken for memory
  // that did not come back.
  static void ReadEveryBox(const TZandrekform& form) {
    for (const win::TMemo* memo : {form.Memo1, form.Memo2, form.Memo3}) static_cast<void>(memo->Text());
  }

  bool forward_ = false;
  std::map<std::string, Day> days_;
};

TEST_F(FaultSweepTest, EveryFailureInARefreshIsReportedOnceAndTheNextStepShowsTheDays) {
  Boxes boxes;
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  // A screen reader's provider for each box, told of every change.
  std::vector<win::ComPtr<IRawElementProviderSimple>> elements;
  for (win::TMemo* memo : {form.Memo1, form.Memo2, form.Memo3})
    elements.push_back(test_support::ElementOf(memo->Handle()));
  test_support::EventRecorder recorder(true);
  // Caches of the system and the runtime settle in the first steps.
  for (int i = 0; i < 4; ++i) Step(form);
  ASSERT_EQ(boxes.Take(), std::vector<std::string>{});
  ExpectDaysShown(form);
  for (const auto& element : elements) ASSERT_TRUE(element);
  ASSERT_GT(recorder.Events().size(), 0u);
  recorder.SetRecording(false);
  const test_support::LiveObjects live = CountLiveObjects();
  const std::size_t heap = test_support::BusyHeapBytes();

  std::string tally;
  const int swept = SweepEveryCall(
      kPoints,
      [&](FaultPoint point) {
        long before = 0;
        Step(form, [&] { before = win::faults::Calls(point); });
        const long calls = win::faults::Calls(point) - before;
        Step(form);  // back to the day the sweep starts from
        return calls;
      },
      [&](FaultPoint point, long nth) {
        Step(form, [&] { win::faults::Arm(point, nth); });
        const bool struck = win::faults::Struck();
        win::faults::Arm(point, 0);  // a call the count did not see strikes no later step
        EXPECT_TRUE(struck);
        const std::vector<std::string> shown = boxes.Take();
        switch (point) {
          case FaultPoint::DayText:
            EXPECT_EQ(shown, std::vector<std::string>{std::string(texts::kOutOfMemory) + "."});
            break;
          case FaultPoint::FileRead:
            EXPECT_EQ(shown, std::vector<std::string>{"I/O \xb4\xd7\xb0 (30)"});  // I/O ｴﾗｰ (30)
            break;
          case FaultPoint::FileOpen:
            EXPECT_EQ(shown, std::vector<std::string>{"I/O \xb4\xd7\xb0 (8)"});
            break;
          case FaultPoint::FileClose:
            EXPECT_EQ(shown, std::vector<std::string>{"I/O \xb4\xd7\xb0 (6)"});
            break;
          case FaultPoint::Memory:
            EXPECT_TRUE(AtMostTheOutOfMemoryBox(shown));
            break;
          default:
            // A brush or picture (or a codec's object) that cannot be made
            // falls back to the plain colour, a registry key to the default
            // colours, a file's size to a text that grows as it is read:
            // none needs a box.
            EXPECT_EQ(shown, std::vector<std::string>{});
            break;
        }
        ExpectNoLineShownThatShouldNotBe(form);
        Step(form);
        Step(form);
        ExpectDaysShown(form);
        EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
        EXPECT_EQ(CountLiveObjects(), live);
        // The slack is for the heap's own bookkeeping.
        EXPECT_LT(test_support::BusyHeapBytes(), heap + 64 * 1024);
      },
      tally);
  std::printf("[ swept    ] %d points in one refresh:%s\n", swept, tally.c_str());
  EXPECT_GT(swept, 10);
}

TEST_F(FaultSweepTest, EveryFailureWhileTheWindowIsMadeIsReportedOnceAndLeavesNothing) {
  Boxes boxes;
  const auto makeWindow = [&] {
    // As the application object makes the main window: an error while the
    // window and its controls are made ends the start, one in the first
    // refresh is reported and the window shown all the same.
    try {
      TZandrekform form(Today({2024, 3, 5}));
      try {
        form.RunCreateEvent();
      } catch (...) {
        win::Application.HandleException(std::current_exception());
      }
      ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
      EXPECT_TRUE(QueueRunsDry()) << "a paint keeps coming back";
      return true;
    } catch (...) {
      win::Application.HandleException(std::current_exception());
      return false;
    }
  };
  ASSERT_TRUE(makeWindow());
  ASSERT_EQ(boxes.Take(), std::vector<std::string>{});
  const test_support::LiveObjects live = CountLiveObjects();
  const std::size_t heap = test_support::BusyHeapBytes();

  std::string tally;
  const int swept = SweepEveryCall(
      kPoints,
      [&](FaultPoint point) {
        const long before = win::faults::Calls(point);
        makeWindow();
        return win::faults::Calls(point) - before;
      },
      [&](FaultPoint point, long nth) {
        win::faults::Arm(point, nth);
        const bool started = makeWindow();
        const bool struck = win::faults::Struck();
        win::faults::Arm(point, 0);
        EXPECT_TRUE(struck);
        const std::vector<std::string> shown = boxes.Take();
        switch (point) {
          case FaultPoint::Window:
            EXPECT_FALSE(started);
            EXPECT_EQ(shown, std::vector<std::string>{std::string(texts::kWindowNotCreated) + "."});
            break;
          case FaultPoint::DayText:
            EXPECT_TRUE(started);
            EXPECT_EQ(shown, std::vector<std::string>{std::string(texts::kOutOfMemory) + "."});
            break;
          case FaultPoint::FileRead:
            EXPECT_TRUE(started);
            EXPECT_EQ(shown, std::vector<std::string>{"I/O \xb4\xd7\xb0 (30)"});
            break;
          case FaultPoint::FileOpen:
            EXPECT_TRUE(started);
            EXPECT_EQ(shown, std::vector<std::string>{"I/O \xb4\xd7\xb0 (8)"});
            break;
          case FaultPoint::FileClose:
            EXPECT_TRUE(started);
            EXPECT_EQ(shown, std::vector<std::string>{"I/O \xb4\xd7\xb0 (6)"});
            break;
          case FaultPoint::FileSize:
          case FaultPoint::RegistryKey:
            EXPECT_TRUE(started);
            EXPECT_EQ(shown, std::vector<std::string>{});
            break;
          case FaultPoint::Memory:
            // In the making of the window the error ends the start; in the
            // first refresh it is reported and the window shown.
            EXPECT_TRUE(AtMostTheOutOfMemoryBox(shown));
            break;
          default:
            // A font, or a text box's measuring DC (its window is then not
            // made), ends the start; a brush or picture falls back to the
            // plain colour.
            EXPECT_TRUE(shown.empty() || shown == std::vector<std::string>{std::string(texts::kFontNotMade) + "."} ||
                        shown == std::vector<std::string>{std::string(texts::kWindowNotCreated) + "."})
                << (shown.empty() ? std::string() : shown.front());
            EXPECT_EQ(started, shown.empty());
            break;
        }
        EXPECT_EQ(CountLiveObjects(), live);
        EXPECT_LT(test_support::BusyHeapBytes(), heap + 64 * 1024);
      },
      tally);
  std::printf("[ swept    ] %d points while the window is made:%s\n", swept, tally.c_str());
  EXPECT_GT(swept, 20);
  // And then it starts as it should.
  EXPECT_TRUE(makeWindow());
  EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
}

// The clipboard as a test left it, to tell a copy that changed nothing.
constexpr char kClipboardBefore[] = "on the clipboard before";

void PutOnClipboard(const std::string& text) {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    if (void* bytes = GlobalLock(memory)) {
      std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<char*>(bytes));
      GlobalUnlock(memory);
      if (SetClipboardData(CF_TEXT, memory) != nullptr) memory = nullptr;
    }
    if (memory != nullptr) GlobalFree(memory);
  }
  CloseClipboard();
}

// The keys down as the box reads them while keys runs: Ctrl held.
template <typename Keys>
void WithControlHeld(Keys keys) {
  BYTE state[256] = {};
  GetKeyboardState(state);
  const BYTE control = state[VK_CONTROL];
  state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
  keys();
  state[VK_CONTROL] = control;
  SetKeyboardState(state);
}

// What a user does with a box: gives it the focus (its caret is made),
// drags from its first line past its bottom edge, a little and then
// further (the autoscroll's timer is set, and set again faster), holds it
// there until the text scrolls, lets go, and selects all and copies it
// with Ctrl+C. Whether the text scrolled.
bool UseBox(HWND box) {
  SetFocus(box);
  RECT client{};
  GetClientRect(box, &client);
  SendMessageA(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8));
  SendMessageA(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, client.bottom + 5));
  SendMessageA(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, client.bottom + 20));
  const bool scrolled = test_support::PumpUntil([box] { return SendMessageA(box, EM_GETFIRSTVISIBLELINE, 0, 0) > 0; },
                                                std::chrono::milliseconds(3000));
  SendMessageA(box, WM_LBUTTONUP, 0, MAKELPARAM(20, client.bottom + 20));
  WithControlHeld([box] {
    SendMessageA(box, WM_KEYDOWN, 'A', 0);
    SendMessageA(box, WM_KEYDOWN, 'C', 0);
  });
  return scrolled;
}

// The clipboard's text as CF_TEXT and CF_UNICODETEXT.
struct Clipboard {
  std::string text;
  std::wstring unicode;
};

TEST_F(FaultSweepTest, EveryFailureWhileTheUserFocusesDragsAndCopiesLeavesTheBoxUsableAndTheClipboardWhole) {
  Boxes boxes;
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  // Each round uses the other of two boxes, so each gets the focus anew.
  bool second = false;
  const auto box = [&] { return (second ? form.Memo2 : form.Memo1)->Handle(); };
  const auto boxText = [&] { return (second ? form.Memo2 : form.Memo1)->Text(); };
  bool scrolled = false;
  Clipboard clipboard;
  const auto round = [&](auto begin) {
    second = !second;
    Step(form);
    PutOnClipboard(kClipboardBefore);
    begin();
    scrolled = UseBox(box());
    EXPECT_TRUE(QueueRunsDry()) << "a paint keeps coming back";
    clipboard = {test_support::ClipboardText(), test_support::ClipboardUnicode()};
  };
  for (int i = 0; i < 4; ++i) round([] {});
  ASSERT_EQ(boxes.Take(), std::vector<std::string>{});
  ASSERT_TRUE(clipboard.text == boxText());
  ASSERT_TRUE(scrolled);
  const test_support::LiveObjects live = CountLiveObjects();
  // The copies the clipboard holds are the process's memory under Wine, and
  // Wine's clipboard keeps some 2 KB more at each copy read: the heap is
  // weighed with the clipboard empty, against the heap before each point.
  const auto heapOfTheProgram = [&form] {
    ReadEveryBox(form);
    test_support::EmptyTheClipboard();
    return test_support::BusyHeapBytes();
  };

  std::string tally;
  const int swept = SweepEveryCall(
      kUsePoints,
      [&](FaultPoint point) {
        long before = 0;
        round([&] { before = win::faults::Calls(point); });
        const long calls = win::faults::Calls(point) - before;
        round([] {});
        return calls;
      },
      [&](FaultPoint point, long nth) {
        // Four rounds from here, so the same box was used last when the
        // heap is weighed again.
        const std::size_t heap = heapOfTheProgram();
        round([&] { win::faults::Arm(point, nth); });
        const bool struck = win::faults::Struck();
        win::faults::Arm(point, 0);
        EXPECT_TRUE(struck);
        // None of these needs a box: the caret, the autoscroll or the copy
        // is passed over, as the system's edit control does.
        EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
        ExpectNoLineShownThatShouldNotBe(form);
        HWND used = box();
        // A copy that failed left the clipboard as it was or empty, never a
        // part of the copy (a format without the others).
        {
          const std::string& text = clipboard.text;
          const std::wstring& unicode = clipboard.unicode;
          const std::string whole = boxText();
          EXPECT_TRUE(text == kClipboardBefore || (text.empty() && unicode.empty()) ||
                      (text == whole && unicode == test_support::Utf16(whole)))
              << text.size() << " bytes, " << unicode.size() << " UTF-16 characters";
        }
        // No autoscroll goes on after the button went up.
        EXPECT_FALSE(KillTimer(used, win::TextScroller::kDragScrollTimer)) << "the drag's timer still runs";

        // And the box works as before: its caret shows with the focus, its
        // drag scrolls, its copy is whole.
        round([] {});
        round([] {});
        round([] {});
        EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
        ExpectDaysShown(form);
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        ASSERT_TRUE(GetGUIThreadInfo(GetCurrentThreadId(), &thread));
        EXPECT_EQ(thread.hwndCaret, box()) << "the focused box has no caret";
        EXPECT_TRUE(clipboard.text == boxText() && clipboard.unicode == test_support::Utf16(boxText())) << "the copy";
        EXPECT_TRUE(scrolled) << "the drag did not scroll";
        EXPECT_EQ(CountLiveObjects(), live);
        EXPECT_LT(heapOfTheProgram(), heap + 64 * 1024);
      },
      tally);
  std::printf("[ swept    ] %d points while a box is used:%s\n", swept, tally.c_str());
  for (const Point& point : kUsePoints) EXPECT_GT(win::faults::Calls(point.point), 0) << point.name;
}

// A BSTR or SAFEARRAY handed to the test, given back.
void Free(BSTR text) {
  if (text != nullptr) win::uia::Functions().sysFreeString(text);
}
void Free(SAFEARRAY* array) {
  if (array != nullptr) win::uia::Functions().safeArrayDestroy(array);
}

// What a screen reader asks of a box's text, one call after another, and
// what each answered: the text pattern, the whole text, a line's text and
// bounds, a word, a search, an attribute, the selection, the visible ranges
// and the box's name. A call that fails hands out nothing and ends the
// reading with "failed". The reading itself allocates nothing once begun
// (its words fit the room made first), so a failed allocation is always the
// provider's.
void ReadUntilAFailure(IRawElementProviderSimple& element, std::string& said) {
  static const std::wstring sought = test_support::Utf16("a line of the day");
  const auto failed = [&](const char* call, HRESULT result, const void* handedOut) {
    if (SUCCEEDED(result)) return false;
    EXPECT_EQ(handedOut, nullptr) << call << " failed and handed out something";
    said.append(call).append(" failed");
    return true;
  };
  const auto text = [&](ITextRangeProvider& range, int most) {
    BSTR answer = nullptr;
    const HRESULT result = range.GetText(most, &answer);
    if (failed("GetText", result, answer)) return false;
    said.append(std::to_string(win::uia::Functions().sysStringLen(answer))).append(" characters; ");
    Free(answer);
    return true;
  };
  IUnknown* patternObject = nullptr;
  if (failed("GetPatternProvider", element.GetPatternProvider(win::uia::kTextPattern, &patternObject), patternObject))
    return;
  const auto pattern = win::ComPtr<IUnknown>::Adopt(patternObject);
  const win::ComPtr<ITextProvider> provider = test_support::TextPatternOf(element);
  if (!provider) {
    said.append("TextPattern failed");
    return;
  }
  win::ComPtr<ITextRangeProvider> document;
  if (failed("DocumentRange", provider->get_DocumentRange(document.Out()), document.Get())) return;
  if (!text(*document.Get(), -1)) return;
  win::ComPtr<ITextRangeProvider> line;
  if (failed("Clone", document->Clone(line.Out()), line.Get())) return;
  int moved = 0;
  if (failed("Move", line->Move(TextUnit_Line, 3, &moved), nullptr)) return;
  if (failed("ExpandToEnclosingUnit", line->ExpandToEnclosingUnit(TextUnit_Line), nullptr)) return;
  if (!text(*line.Get(), 100)) return;
  SAFEARRAY* bounds = nullptr;
  if (failed("GetBoundingRectangles", line->GetBoundingRectangles(&bounds), bounds)) return;
  said += bounds != nullptr ? "bounds; " : "no bounds; ";
  Free(bounds);
  if (failed("ExpandToEnclosingUnit", line->ExpandToEnclosingUnit(TextUnit_Word), nullptr)) return;
  if (!text(*line.Get(), 100)) return;
  BSTR soughtText = win::uia::Functions().sysAllocStringLen(sought.data(), static_cast<UINT>(sought.size()));
  win::ComPtr<ITextRangeProvider> found;
  const HRESULT search = document->FindText(soughtText, TRUE, FALSE, found.Out());
  Free(soughtText);
  if (failed("FindText", search, found.Get())) return;
  if (found && !text(*found.Get(), -1)) return;
  VARIANT font{};
  if (failed("GetAttributeValue", document->GetAttributeValue(win::uia::kFontNameAttribute, &font), nullptr)) return;
  if (font.vt == VT_BSTR) {
    said.append("font ").append(std::to_string(win::uia::Functions().sysStringLen(font.bstrVal))).append("; ");
    Free(font.bstrVal);
  } else if (font.vt == VT_UNKNOWN && font.punkVal != nullptr) {
    font.punkVal->Release();
  }
  SAFEARRAY* ranges = nullptr;
  if (failed("GetSelection", provider->GetSelection(&ranges), ranges)) return;
  said += ranges != nullptr ? "a selection; " : "no selection; ";
  Free(ranges);
  ranges = nullptr;
  if (failed("GetVisibleRanges", provider->GetVisibleRanges(&ranges), ranges)) return;
  said += ranges != nullptr ? "visible ranges; " : "no visible ranges; ";
  Free(ranges);
  VARIANT name{};
  if (failed("GetPropertyValue", element.GetPropertyValue(win::uia::kNameProperty, &name), nullptr)) return;
  if (name.vt == VT_BSTR) {
    said.append("named ").append(std::to_string(win::uia::Functions().sysStringLen(name.bstrVal)));
    Free(name.bstrVal);
  }
  return;
}

// Into said, which has its room already.
void ReadAsAScreenReaderDoes(IRawElementProviderSimple& element, std::string& said) {
  try {
    ReadUntilAFailure(element, said);
  } catch (...) {
    // No exception may cross into a client: it would end the client.
    said.append(" and then an exception came out");
  }
}

std::string ReadAsAScreenReaderDoes(IRawElementProviderSimple& element) {
  std::string said;
  said.reserve(1024);
  ReadAsAScreenReaderDoes(element, said);
  return said;
}

TEST_F(FaultSweepTest, EveryFailureInAScreenReadersReadingOfATextHandsOutNothingAndGivesEverythingBack) {
  Boxes boxes;
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  const win::ComPtr<IRawElementProviderSimple> element = test_support::ElementOf(form.Memo1->Handle());
  ASSERT_TRUE(element);
  std::string read;
  for (int i = 0; i < 4; ++i) {
    Step(form);
    read = ReadAsAScreenReaderDoes(*element.Get());
  }
  ASSERT_EQ(read.find("failed"), std::string::npos) << read;
  ASSERT_EQ(boxes.Take(), std::vector<std::string>{});
  const test_support::LiveObjects live = CountLiveObjects();
  ReadEveryBox(form);
  const std::size_t heap = test_support::BusyHeapBytes();

  std::string tally;
  const int swept = SweepEveryCall(
      kReaderPoints,
      [&](FaultPoint point) {
        std::string answered;
        answered.reserve(1024);
        const long before = win::faults::Calls(point);
        ReadAsAScreenReaderDoes(*element.Get(), answered);
        const long calls = win::faults::Calls(point) - before;
        EXPECT_EQ(answered, read);
        return calls;
      },
      [&](FaultPoint point, long nth) {
        std::string answered;
        answered.reserve(1024);
        win::faults::Arm(point, nth);
        ReadAsAScreenReaderDoes(*element.Get(), answered);
        const bool struck = win::faults::Struck();
        win::faults::Arm(point, 0);
        EXPECT_TRUE(struck);
        // The reader is told of the failure; the user sees nothing of it.
        EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
        EXPECT_TRUE(answered == read || answered.ends_with(" failed")) << answered;
        EXPECT_EQ(ReadAsAScreenReaderDoes(*element.Get()), read);
        Step(form);
        Step(form);
        ExpectDaysShown(form);
        EXPECT_EQ(boxes.Take(), std::vector<std::string>{});
        EXPECT_EQ(CountLiveObjects(), live);
        ReadEveryBox(form);
        EXPECT_LT(test_support::BusyHeapBytes(), heap + 64 * 1024);
      },
      tally);
  std::printf("[ swept    ] %d points in a screen reader's reading:%s\n", swept, tally.c_str());
  EXPECT_GT(swept, 10);
}

}  // namespace
}  // namespace app_test
