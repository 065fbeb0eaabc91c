#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/registry_fixture.h"
#include "tests/support/temp_folder.h"

namespace exe_test {

// A calendar day. The arithmetic goes through the system's own calendar,
// so what the tests expect does not lean on the program's date code.
struct Day {
  int year = 1;
  int month = 1;
  int day = 1;

  // The earlier years have no such day; what their rows show then is the
  // program's own choice.
  bool IsLeapDay() const { return month == 2 && day == 29; }

  friend bool operator==(const Day&, const Day&) = default;
};

// Why a test of the earlier rows' days skips on 29 February.
inline constexpr char kNoEarlierDayOnLeapDay[] = "the earlier rows have no day file name of their own on 29 February";

Day Today();
Day AddDays(const Day& day, int days);
Day YearsEarlier(const Day& day, int years);
// What a date label shows: 2024年03月05日.
std::string DateText(const Day& day);
// The long weekday name the system gives for the thread's locale.
std::string WeekdayName(const Day& day);

// A day's text as other editors save it: UTF-8 without a mark (as Notepad
// saves UTF-8), and UTF-16 little endian with its mark (as Notepad saves
// "Unicode").
std::string Utf8Of(std::u16string_view text);
std::string Utf16LittleEndianOf(std::u16string_view text);

// The program as shipped, or the tests' build of it, which can be told
// through the variable TRINOKE_FAULT to make one call fail.
enum class Build { Shipped, Instrumented };

// The exe the tests run: the one just built, or the one the release
// package's check names in TRINOKE_EXE_UNDER_TEST.
std::string ExeUnderTest(Build build = Build::Shipped);

// A private copy of the program: the exe and a "Kestova.ini" beside it in
// the folder "program", naming the folder "diary" as the data path, so the
// program reads a diary of the test's own and no settings of another run.
// The registry key of the product family is removed at start and at end.
class Sandbox {
 public:
  explicit Sandbox(Build build = Build::Shipped);

  const std::string& Root() const { return root_.Path(); }
  const std::string& ProgramFolder() const { return programFolder_; }
  const std::string& ExePath() const { return exePath_; }
  std::string DayFilePath(const Day& day) const;
  std::string WriteDayFile(const Day& day, std::string_view bytes) const;

 private:
  test_support::CleanRegistry registry_;
  test_support::TempFolder root_;
  std::string programFolder_;
  std::string exePath_;
  std::string dataPath_;
};

// One file below a folder as the user would find it again.
struct FileState {
  std::string name;  // relative to the folder
  std::uint64_t lastWrite = 0;
  std::string bytes;

  friend bool operator==(const FileState&, const FileState&) = default;
};
void PrintTo(const FileState& file, std::ostream* out);

// Every file below the folder (with a trailing "\"), sorted by name.
std::vector<FileState> SnapshotFolder(const std::string& folder);

}  // namespace exe_test
