// The main window's text boxes as a screen reader meets them: each named by
// its row's title, date and weekday, and each telling of its new day when
// the user steps.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/zandrek1.h"
#include "core/texts.h"
#include "tests/app/app_fixture.h"
#include "tests/support/ui_automation.h"
#include "win/base/scoped_calls.h"
#include "win/uia/automation_types.h"

namespace app_test {
namespace {

namespace texts = trinoke::texts;
namespace uia = win::uia;
using test_support::Utf16;

// Opens the form on a fixed day and reads the name and automation id of its three text boxes
// through UI Automation, then records the events one forward step raises. RowName builds the
// expected names from the row title, the date caption and these weekday names. The names come from
// the thread's language, so the fixture skips the tests when that language has none. The array
// stands before the references because they bind to its elements.
const std::array<std::string, 7> kWeekdayNames = SystemWeekdayNames();
const std::string& kSunday = kWeekdayNames[0];
const std::string& kTuesday = kWeekdayNames[2];
const std::string& kWednesday = kWeekdayNames[3];
const std::string& kSaturday = kWeekdayNames[6];

// Joins in narrow text and converts once at the end; the parts are separated by single spaces, in
// the order title, date, weekday.
std::wstring RowName(const char* title, const std::string& date, const std::string& weekday) {
  return Utf16(std::string(title) + " " + date + " " + weekday);
}

// The windows' thread is a single-threaded apartment, as in the program.
class ScreenReader : public DiaryTest {
 protected:
  void SetUp() override {
    if (kSunday.empty()) GTEST_SKIP() << "no weekday names known for this system's language";
  }

  // As a member it outlives the locals of a test body, so the form, the element pointers and the
  // recorder are gone before the scope ends.
  win::ComScope apartment_;
};

TEST_F(ScreenReader, EachTextBoxIsNamedByItsRowAndDay) {
  WriteDay("20240305", "\x90\xb0\x82\xea");  // 晴れ
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  struct Row {
    const char* name;
    win::TMemo* memo;
    std::wstring expected;
  };
  const Row rows[] = {
      {"today", form.Memo1, RowName(texts::kToday, DateCaption("2024", "03", "05"), kTuesday)},
      {"last year", form.Memo2, RowName(texts::kLastYear, DateCaption("2023", "03", "05"), kSunday)},
      {"the year before", form.Memo3, RowName(texts::kYearBeforeLast, DateCaption("2022", "03", "05"), kSaturday)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const test_support::PropertyValue name = test_support::SystemClientProperty(row.memo->Handle(), uia::kNameProperty);
    ASSERT_EQ(name.type, VT_BSTR);
    EXPECT_TRUE(name.text == row.expected);
    EXPECT_TRUE(test_support::SystemClientProperty(row.memo->Handle(), uia::kAutomationIdProperty).text ==
                Utf16(row.memo->Name()));
  }
}

TEST_F(ScreenReader, AStepToAnotherDayTellsEachBoxsNewTextAndName) {
  WriteDay("20240305", "\x90\xb0\x82\xea");  // 晴れ
  WriteDay("20240306", "\x89J");             // 雨
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  const auto memos = {form.Memo1, form.Memo2, form.Memo3};
  std::vector<win::ComPtr<IRawElementProviderSimple>> elements;
  // The references held here keep the elements alive, so the pointer comparisons below cannot meet
  // a reused address.
  for (win::TMemo* memo : memos) elements.push_back(test_support::ElementOf(memo->Handle()));

  // Made after the first fill, so the counts below cover the step alone.
  test_support::EventRecorder recorder(true);
  form.SpeedButton2Click();
  int row = 0;
  for (const auto& element : elements) {
    SCOPED_TRACE("row " + std::to_string(++row));
    ASSERT_TRUE(element);
    EXPECT_EQ(recorder.Count(uia::kTextChangedEvent, element.Get()), 1);
    EXPECT_EQ(recorder.Count(20004, element.Get()), 1) << "its name changed with the day";
  }
  // Depends on order: the bottom row is told last, and its name comes after its text.
  EXPECT_TRUE(recorder.Events().back().value ==
              RowName(texts::kYearBeforeLast, DateCaption("2022", "03", "06"), kSunday));
  // Stays false when no name event arrives for the first box; with several, the last one decides.
  bool namedToday = false;
  for (const auto& event : recorder.Events())
    if (event.element == elements.front().Get() && event.property == uia::kNameProperty)
      namedToday = event.value == RowName(texts::kToday, DateCaption("2024", "03", "06"), kWednesday);
  EXPECT_TRUE(namedToday);
}

}  // namespace
}  // namespace app_test
