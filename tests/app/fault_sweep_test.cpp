// Each call that can fail, made to fail once, in turn: over one refresh and
// over the making of the main window, every allocation included. Every
// failure gives at most one error box (none where the program has a
// fallback), no box shows a line it should not (a comment, or a line whose
// end was not read), no paint is left to loop, the next step shows the days,
// and the live Windows objects and the heap come back to where they were.
// The days are in Shift-JIS, UTF-8 and UTF-16, and a screen reader's
// provider listens to the boxes throughout the refresh's sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/texts.h"
#include "tests/app/app_fixture.h"
#include "tests/support/live_objects.h"
#include "tests/support/picture_files.h"
#include "tests/support/ui_automation.h"
#include "win/base/fault_injection.h"
#include "win/controls/application.h"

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
int SweepEveryCall(CallsAt callsAt, FailedRun failedRun, std::string& tally) {
  int swept = 0;
  for (const Point& point : kPoints) {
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
  ~FaultSweepTest() override {
    for (const Point& point : kPoints) win::faults::Arm(point.point, 0);
  }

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
    // Brushes are made while the controls paint.
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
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

  // After a step that failed: each box shows whole lines of its row's day,
  // the new one or the one before, or nothing.
  void ExpectNoLineShownThatShouldNotBe(const TZandrekform& form) {
    const auto rows = Rows(form);
    for (std::size_t row = 0; row < 3; ++row) {
      const std::string text = rows[row].memo->Text();
      EXPECT_TRUE(IsWholeLinesOf(text, days_[DaysOf(forward_)[row]].shown) ||
                  IsWholeLinesOf(text, days_[DaysOf(!forward_)[row]].shown))
          << "row " << row + 1 << " shows " << text.size() << " bytes ending in "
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

}  // namespace
}  // namespace app_test
