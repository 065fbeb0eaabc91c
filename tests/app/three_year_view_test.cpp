// The three rows of the view: which days they show, how the step buttons
// move them, and that each row's text box holds its own day's file.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "app/zandrek1.h"
#include "tests/app/app_fixture.h"
#include "tests/support/message_pump.h"
#include "win/base/win32.h"

namespace app_test {
namespace {

using trinoke::CalendarDate;

// The long weekday names, Sunday first, that a system of the thread's
// language gives: Japanese, as the program's users run it, or English, as a
// build machine may. None for another language.
std::array<std::string, 7> SystemWeekdayNames() {
  // Only the primary language counts, so British and American English give the same names. The
  // Japanese names are spelled as Shift_JIS bytes because the captions are compared as narrow
  // strings.
  switch (PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale()))) {
    case LANG_JAPANESE:
      return {"\x93\xfa\x97\x6a\x93\xfa",   // 日曜日
              "\x8c\x8e\x97\x6a\x93\xfa",   // 月曜日
              "\x89\xce\x97\x6a\x93\xfa",   // 火曜日
              "\x90\x85\x97\x6a\x93\xfa",   // 水曜日
              "\x96\xd8\x97\x6a\x93\xfa",   // 木曜日
              "\x8b\xe0\x97\x6a\x93\xfa",   // 金曜日
              "\x93\x79\x97\x6a\x93\xfa"};  // 土曜日
    case LANG_ENGLISH:
      return {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    default:
      // Seven empty strings, which the fixture recognises by an empty Sunday.
      return {};
  }
}

// Filled once during static initialisation. The references below bind to its elements, so it must
// stay ahead of them.
const std::array<std::string, 7> kWeekdayNames = SystemWeekdayNames();
const std::string& kSunday = kWeekdayNames[0];
const std::string& kMonday = kWeekdayNames[1];
const std::string& kTuesday = kWeekdayNames[2];
const std::string& kWednesday = kWeekdayNames[3];
const std::string& kThursday = kWeekdayNames[4];
const std::string& kFriday = kWeekdayNames[5];
const std::string& kSaturday = kWeekdayNames[6];

struct ShownRow {
  std::string date;
  std::string weekday;
};
using ShownDays = std::array<ShownRow, 3>;

// Expected rows run from the displayed year downwards, in the order Rows returns them. EXPECT
// rather than ASSERT lets one run report mismatches in several rows.
void ExpectShows(const TZandrekform& form, const ShownDays& expected) {
  const auto rows = Rows(form);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE("row " + std::to_string(row + 1));
    EXPECT_EQ(rows[row].date->Caption(), expected[row].date);
    EXPECT_EQ(rows[row].weekday->Caption(), expected[row].weekday);
  }
}

class ThreeYearView : public DiaryTest {
 protected:
  // Skipping here keeps the test bodies from running, so no caption is compared with an empty
  // name.
  void SetUp() override {
    if (kSunday.empty()) GTEST_SKIP() << "no weekday names known for this system's language";
  }
};

TEST_F(ThreeYearView, ShowsTheDayAndTheSameDayOneAndTwoYearsBefore) {
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  // From 5 March 2023 to 5 March 2024 is 366 days, as 29 February 2024 lies between, so the
  // weekday moves by two, Sunday to Tuesday. The year before that has 365 days and moves it by
  // one, Saturday to Sunday.
  ExpectShows(form, {{{DateCaption("2024", "03", "05"), kTuesday},
                      {DateCaption("2023", "03", "05"), kSunday},
                      {DateCaption("2022", "03", "05"), kSaturday}}});
  EXPECT_EQ(CurrentDate, (CalendarDate{2024, 3, 5}));
}

TEST_F(ThreeYearView, StepsFollowTheCalendar) {
  enum class Step { Back, Forward };
  // One step from start must make reached the current day and show the three rows in shown. The
  // cases cross a year end in both directions and the end of February in a common and in a leap
  // year.
  struct StepCase {
    const char* name;
    CalendarDate start;
    Step step;
    CalendarDate reached;
    ShownDays shown;
  };
  // clang-format off
  const StepCase cases[] = {
      {"back from New Year", {2024, 1, 1}, Step::Back, {2023, 12, 31},
       {{{DateCaption("2023", "12", "31"), kSunday},
         {DateCaption("2022", "12", "31"), kSaturday},
         {DateCaption("2021", "12", "31"), kFriday}}}},
      {"forward past February", {2023, 2, 28}, Step::Forward, {2023, 3, 1},
       {{{DateCaption("2023", "03", "01"), kWednesday},
         {DateCaption("2022", "03", "01"), kTuesday},
         {DateCaption("2021", "03", "01"), kMonday}}}},
      {"back into a leap day", {2024, 3, 1}, Step::Back, {2024, 2, 29},
       {{{DateCaption("2024", "02", "29"), kThursday},
         {DateCaption("2023", "02", "28"), kTuesday},
         {DateCaption("2022", "02", "28"), kMonday}}}},
      {"forward to New Year", {2023, 12, 31}, Step::Forward, {2024, 1, 1},
       {{{DateCaption("2024", "01", "01"), kMonday},
         {DateCaption("2023", "01", "01"), kSunday},
         {DateCaption("2022", "01", "01"), kSaturday}}}},
  };
  // clang-format on
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new form for each case sets the shared CurrentDate from its own start day, so no case
    // depends on where the previous one ended.
    TZandrekform form(Today(c.start));
    form.RunCreateEvent();
    // SpeedButton1 goes one day back and SpeedButton2 one day forward.
    if (c.step == Step::Back) {
      form.SpeedButton1Click();
    } else {
      form.SpeedButton2Click();
    }
    EXPECT_EQ(CurrentDate, c.reached);
    ExpectShows(form, c.shown);
  }
}

TEST_F(ThreeYearView, LeapDayShowsTheLastDayOfFebruaryInTheYearsBefore) {
  WriteDay("20240229", "leap day");
  WriteDay("20230228", "end of February 2023");
  WriteDay("20220228", "end of February 2022");
  // Files that a day of 29 February would name in years without one; and the
  // first of March, which a plain day count would reach.
  WriteDay("20230229", "no such day 2023");
  // Taking 365 days off 29 February 2024 lands on 1 March 2023, and 730 days on 1 March 2022.
  // These decoys make such a calculation show the wrong text.
  WriteDay("20230301", "first of March 2023");
  WriteDay("20220301", "first of March 2022");

  TZandrekform form(Today({2024, 2, 29}));
  form.RunCreateEvent();

  ExpectShows(form, {{{DateCaption("2024", "02", "29"), kThursday},
                      {DateCaption("2023", "02", "28"), kTuesday},
                      {DateCaption("2022", "02", "28"), kMonday}}});
  // The files have different texts, so a failure tells which one was read.
  EXPECT_EQ(form.Memo1->Text(), "leap day");
  EXPECT_EQ(form.Memo2->Text(), "end of February 2023");
  EXPECT_EQ(form.Memo3->Text(), "end of February 2022");
}

TEST_F(ThreeYearView, RefreshLeavesNoPlaceholderText) {
  // No day files: the text boxes end empty, not with their design texts.
  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  // Each caption is checked against the whole list, so a design text that ended up in the wrong
  // control is found too.
  const char* const placeholders[] = {"d1", "d2", "d3", "W1", "W2", "W3", "Memo1", "Memo2", "Memo3"};
  for (const RowControls& row : Rows(form)) {
    SCOPED_TRACE(row.date->Name());
    for (const char* placeholder : placeholders) {
      EXPECT_NE(row.date->Caption(), placeholder);
      EXPECT_NE(row.weekday->Caption(), placeholder);
    }
    // An empty caption would pass the comparisons above, so it is ruled out separately.
    EXPECT_FALSE(row.weekday->Caption().empty());
    EXPECT_EQ(row.memo->Text(), "");
  }
}

TEST_F(ThreeYearView, DisplayedDayDoesNotFollowTheClock) {
  CalendarDate clock{2024, 3, 5};
  // The form gets a function that reads the variable by reference, so a later change is what it
  // would see if it asked again. The variable is declared first and so outlives the form.
  TZandrekform form([&clock] { return clock; });
  form.RunCreateEvent();

  // Midnight passes, and then a whole year, while the window is open.
  clock = {2025, 7, 20};
  // Gives messages already waiting a chance to cause a refresh before the day is checked.
  test_support::PumpPending();
  EXPECT_EQ(form.d1->Caption(), DateCaption("2024", "03", "05"));
  EXPECT_EQ(CurrentDate, (CalendarDate{2024, 3, 5}));

  // A step moves from the displayed day, not from today.
  form.SpeedButton2Click();
  // A step taken from the clock would show 21 July 2025 instead.
  EXPECT_EQ(form.d1->Caption(), DateCaption("2024", "03", "06"));
  EXPECT_EQ(form.d3->Caption(), DateCaption("2022", "03", "06"));
  // Two steps back from the 6th pass the 5th and end on the 4th.
  form.SpeedButton1Click();
  form.SpeedButton1Click();
  EXPECT_EQ(form.d1->Caption(), DateCaption("2024", "03", "04"));
}

TEST_F(ThreeYearView, EachRowShowsItsOwnDayFile) {
  const char* const stems[] = {"20240305", "20230305", "20220305"};
  // Each pass leaves out another row's file, so a missing file is tried at the top, in the middle
  // and at the bottom while the other two rows must still fill.
  for (std::size_t missing = 0; missing < 3; ++missing) {
    SCOPED_TRACE("no file for row " + std::to_string(missing + 1));
    for (std::size_t row = 0; row < 3; ++row) {
      if (row == missing) {
        // From the second pass on, this removes the file the pass before wrote; the file left out
        // then is written again below.
        test_support::RemoveTree(DayPath(stems[row]));
      } else {
        WriteDay(stems[row], std::string("diary of ") + stems[row]);
      }
    }
    TZandrekform form(Today({2024, 3, 5}));
    EXPECT_NO_THROW(form.RunCreateEvent());
    const auto rows = Rows(form);
    for (std::size_t row = 0; row < 3; ++row) {
      SCOPED_TRACE("row " + std::to_string(row + 1));
      // The text holds the file's own stem, so a row filled from a neighbour's file fails.
      EXPECT_EQ(rows[row].memo->Text(), row == missing ? std::string() : std::string("diary of ") + stems[row]);
    }
  }
}

TEST_F(ThreeYearView, StepRefillsEveryRowFromTheNewDay) {
  WriteDay("20240305", "2024-03-05");
  WriteDay("20230305", "2023-03-05");
  WriteDay("20220305", "2022-03-05");
  WriteDay("20240306", "2024-03-06");
  // No file for 2023-03-06: that row must not keep the text of 2023-03-05.
  WriteDay("20220306", "2022-03-06");

  TZandrekform form(Today({2024, 3, 5}));
  form.RunCreateEvent();
  form.SpeedButton2Click();
  EXPECT_EQ(form.Memo1->Text(), "2024-03-06");
  EXPECT_EQ(form.Memo2->Text(), "");
  EXPECT_EQ(form.Memo3->Text(), "2022-03-06");
  // Going back reads the files of the 5th again, so the second row must change from empty to
  // filled.
  form.SpeedButton1Click();
  EXPECT_EQ(form.Memo1->Text(), "2024-03-05");
  EXPECT_EQ(form.Memo2->Text(), "2023-03-05");
  EXPECT_EQ(form.Memo3->Text(), "2022-03-05");
}

}  // namespace
}  // namespace app_test
