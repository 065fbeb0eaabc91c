#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/zandrek1.h"
#include "core/calendar_date.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/temp_folder.h"

namespace app_test {

// The folder of this test program, ending in "\": the main window looks for
// "Kestova.ini" here first, as it does next to Zandrek.exe.
std::string ProgramFolder();
std::string SettingsFileBesideProgram();
// The user's application-data folder as the environment names it, ending in
// "\", and the family's per-user folders below it.
std::string ApplicationDataFolder();
std::string VellorinFolder();         // ...\Vellorin
std::string PerUserSettingsFolder();  // ...\Vellorin\Kestova\ (with "\")

// Removes the family's registry key, the settings file (or a folder of that
// name) and the "data" folder next to the program, and the per-user folders,
// at start and at end, so a test sees none of the settings another one left.
class CleanSettings {
 public:
  CleanSettings();
  CleanSettings(const CleanSettings&) = delete;
  CleanSettings& operator=(const CleanSettings&) = delete;
  ~CleanSettings();

 private:
  static void RemoveAll();
  test_support::CleanRegistry registry_;
};

// The settings file "Kestova.ini" with [Option] DataPath=value.
std::string SettingsFileText(std::string_view dataPath);

// "yyyy年mm月dd日", the date text a label shows.
std::string DateCaption(std::string_view year, std::string_view month, std::string_view day);

// The long weekday names, Sunday first, that a system of the thread's
// language gives: Japanese, as the program's users run it, or English, as a
// build machine may. None (empty texts) for another language.
std::array<std::string, 7> SystemWeekdayNames();

// Today as the clock would give it; the tests never read the real clock.
TZandrekform::TodaySource Today(trinoke::CalendarDate day);

// A main window whose settings file next to the program names a fresh data
// folder, with no registry settings at all.
class DiaryTest : public ::testing::Test {
 protected:
  DiaryTest();

  const std::string& DataFolder() const { return data_.Path(); }
  // The day file of the day named "yyyymmdd" below the data folder; the
  // names are spelt out in the tests so a wrong file name shows.
  std::string WriteDay(std::string_view yyyymmdd, std::string_view bytes) const;
  std::string DayPath(std::string_view yyyymmdd) const;
  void WriteSettingsFile(std::string_view text) const;

 private:
  CleanSettings clean_;
  test_support::TempFolder data_{"trinoke-diary"};
};

// The memos and labels of one row of the view.
struct RowControls {
  win::TLabel* date;
  win::TLabel* weekday;
  win::TMemo* memo;
};
std::array<RowControls, 3> Rows(const TZandrekform& form);

}  // namespace app_test
