// Each call that can fail, made to fail once, in turn: over one refresh and
// over the making of the main window. Every failure gives at most one error
// box (none where the program has a fallback), no paint is left to loop, the
// next step shows the days, and the live Windows objects and the heap come
// back to where they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/texts.h"
#include "tests/app/app_fixture.h"
#include "tests/support/live_objects.h"
#include "tests/support/picture_files.h"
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
    {FaultPoint::GdiObject, "GDI object"},
    {FaultPoint::Window, "window"},
    {FaultPoint::DayText, "day text"},
    {FaultPoint::FileRead, "ReadFile"},
};

// Three pieces of the reader for each file, so a read fails at its start,
// in its middle and at its end.
std::string DayText(const std::string& title) {
  std::string text = title + "\r\n// comment\r\n";
  while (text.size() < 100000) text += "a line of the day " + title + "\r\n";
  return text;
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
template <typename CallsAt, typename FailedRun>
int SweepEveryCall(CallsAt callsAt, FailedRun failedRun, std::string& tally) {
  int swept = 0;
  for (const Point& point : kPoints) {
    const long calls = callsAt(point.point);
    tally.append(" ").append(point.name).append(" ").append(std::to_string(calls)).append(";");
    for (long nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE(std::string(point.name) + " " + std::to_string(nth) + " of " + std::to_string(calls));
      ++swept;
      win::faults::Arm(point.point, nth);
      failedRun(point.point);
    }
  }
  return swept;
}

class FaultSweepTest : public DiaryTest {
 protected:
  FaultSweepTest() {
    for (const char* day : {"20240305", "20230305", "20220305", "20240306", "20230306", "20220306"})
      WriteDay(day, DayText(day));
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
  // window procedure, with the settings changed beforehand as a user might.
  void Step(TZandrekform& form) {
    forward_ = !forward_;
    test_support::SetTodayString("FormColor", forward_ ? "$FF0000" : "$00FF00");
    test_support::SetTodayString("WallFile", DataFolder() + (forward_ ? "wall1.bmp" : "wall2.bmp"));
    HWND button = (forward_ ? form.SpeedButton2 : form.SpeedButton1)->Handle();
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // Brushes are made while the controls paint.
    RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(QueueRunsDry()) << "a paint keeps coming back";
  }

  // The days of the step just made, all three rows filled.
  void ExpectDaysShown(const TZandrekform& form) {
    const char* const days[2][3] = {{"20240306", "20230306", "20220306"}, {"20240305", "20230305", "20220305"}};
    const auto rows = Rows(form);
    for (int row = 0; row < 3; ++row) {
      const std::string day = days[forward_ ? 0 : 1][row];
      EXPECT_EQ(rows[static_cast<std::size_t>(row)].date->Caption(),
                DateCaption(day.substr(0, 4), day.substr(4, 2), day.substr(6, 2)));
      EXPECT_EQ(rows[static_cast<std::size_t>(row)].memo->Text().substr(0, 8), day) << "row " << row + 1;
    }
  }

  bool forward_ = false;
};

TEST_F(FaultSweepTest, EveryFailureInARefreshIsReportedOnceAndTheNextStepShowsTheDays) {
  Boxes boxes;
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  // Caches of the system and the runtime settle in the first steps.
  for (int i = 0; i < 4; ++i) Step(form);
  ASSERT_EQ(boxes.Take(), std::vector<std::string>{});
  const test_support::LiveObjects live = CountLiveObjects();
  const std::size_t heap = test_support::BusyHeapBytes();

  std::string tally;
  const int swept = SweepEveryCall(
      [&](FaultPoint point) {
        const long before = win::faults::Calls(point);
        Step(form);
        const long calls = win::faults::Calls(point) - before;
        Step(form);  // back to the day the sweep starts from
        return calls;
      },
      [&](FaultPoint point) {
        Step(form);
        EXPECT_TRUE(win::faults::Struck());
        const std::vector<std::string> shown = boxes.Take();
        switch (point) {
          case FaultPoint::DayText:
            EXPECT_EQ(shown, std::vector<std::string>{std::string(texts::kOutOfMemory) + "."});
            break;
          case FaultPoint::FileRead:
            EXPECT_EQ(shown, std::vector<std::string>{"I/O \xb4\xd7\xb0 (30)"});  // I/O ｴﾗｰ (30)
            break;
          default:
            // A brush or picture that cannot be made falls back to the plain
            // colour, which needs no box.
            EXPECT_EQ(shown, std::vector<std::string>{});
            break;
        }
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
      [&](FaultPoint point) {
        const bool started = makeWindow();
        EXPECT_TRUE(win::faults::Struck());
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
