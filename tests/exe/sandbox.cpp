/*
 * Gives a test its own copy of the program and diary, and works out the dates and texts the tests
 * compare with. Constructing a Sandbox lays out the folders, copies the exe and writes the
 * settings that name the diary; day files written later land under that same data path. Day
 * arithmetic and weekdays share one round trip from SYSTEMTIME to FILETIME ticks and back.
 * Snapshots walk a folder recursively and sort what they find, so two of them compare as plain
 * vectors.
 */
#include "tests/exe/sandbox.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "core/texts.h"
#include "win/base/win32.h"

namespace exe_test {
namespace {

// FILETIME counts steps of 100 nanoseconds, 10,000,000 to the second, so a day is 864,000,000,000.
constexpr std::uint64_t kTicksPerDay = 24ULL * 60 * 60 * 10'000'000;

SYSTEMTIME ToSystemTime(const Day& day) {
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(day.year);
  time.wMonth = static_cast<WORD>(day.month);
  time.wDay = static_cast<WORD>(day.day);
  time.wHour = 12;
  return time;
}

std::uint64_t Ticks(const FILETIME& time) {
  return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The day moved through FILETIME and back, which also fills in the weekday.
SYSTEMTIME Normalised(const Day& day, int days) {
  const SYSTEMTIME start = ToSystemTime(day);
  FILETIME file{};
  // Refuses dates the calendar lacks, such as 29 February 2023, and years before 1601, where
  // FILETIME begins.
  if (!SystemTimeToFileTime(&start, &file)) throw std::runtime_error("not a calendar day");
  // The count is widened with its sign before it turns unsigned, so a negative one works by
  // wrapping: for -1 the addend is 2^64 minus one day's ticks, and the sum ends one day earlier.
  const std::uint64_t moved = Ticks(file) + static_cast<std::uint64_t>(static_cast<std::int64_t>(days)) * kTicksPerDay;
  file.dwLowDateTime = static_cast<DWORD>(moved & 0xFFFFFFFFu);
  file.dwHighDateTime = static_cast<DWORD>(moved >> 32);
  SYSTEMTIME result{};
  FileTimeToSystemTime(&file, &result);
  return result;
}

void CollectFiles(const std::string& folder, const std::string& relative, std::vector<FileState>& files) {
  WIN32_FIND_DATAA found;
  // The parts are joined as they are: folder must end with a backslash, and relative is empty or
  // ends with one.
  HANDLE search = FindFirstFileA((folder + relative + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    // Following these two entries would make the recursion endless.
    if (name == "." || name == "..") continue;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      // A folder is recorded with a fixed time and no bytes, so a snapshot shows that it exists
      // but not that its own timestamp changed.
      files.push_back(FileState{relative + name + "\\", 0, {}});
      CollectFiles(folder, relative + name + "\\", files);
    } else {
      files.push_back(FileState{relative + name, Ticks(found.ftLastWriteTime),
                                test_support::ReadFileBytes(folder + relative + name)});
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

Day Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return Day{now.wYear, now.wMonth, now.wDay};
}

Day AddDays(const Day& day, int days) {
  const SYSTEMTIME moved = Normalised(day, days);
  return Day{moved.wYear, moved.wMonth, moved.wDay};
}

// Only the year changes: a year before 29 February 2024 is 29 February 2023, which DateText still
// formats but WeekdayName answers with an exception.
Day YearsEarlier(const Day& day, int years) { return Day{day.year - years, day.month, day.day}; }

std::string DateText(const Day& day) {
  char digits[3][8];
  std::snprintf(digits[0], sizeof digits[0], "%04d", day.year);
  std::snprintf(digits[1], sizeof digits[1], "%02d", day.month);
  std::snprintf(digits[2], sizeof digits[2], "%02d", day.day);
  namespace texts = trinoke::texts;
  return std::string(digits[0]) + texts::kYear + digits[1] + texts::kMonth + digits[2] + texts::kDay;
}

std::string WeekdayName(const Day& day) {
  const int sundayFirst = Normalised(day, 0).wDayOfWeek;
  // The locale numbers its day names from Monday.
  const LCTYPE item = sundayFirst == 0 ? LOCALE_SDAYNAME7 : LOCALE_SDAYNAME1 + static_cast<LCTYPE>(sundayFirst - 1);
  char name[80] = {};
  if (GetLocaleInfoA(GetThreadLocale(), item, name, sizeof name) == 0)
    return trinoke::texts::kEnglishDayNames[sundayFirst];
  return name;
}

std::string ExeUnderTest(Build build) {
  if (build == Build::Instrumented) return test_support::WinePathOf(TRINOKE_INSTRUMENTED_EXE_PATH);
  // The release package's check runs these tests on the exe it unpacked.
  char packaged[MAX_PATH] = {};
  // The result is 0 when the variable is unset or empty, and the path fixed at build time is used
  // instead.
  if (GetEnvironmentVariableA("TRINOKE_EXE_UNDER_TEST", packaged, MAX_PATH) > 0) return packaged;
  return test_support::WinePathOf(TRINOKE_EXE_PATH);
}

Sandbox::Sandbox(Build build) : root_("trinoke-exe") {
  programFolder_ = root_.MakeFolder("program") + "\\";
  dataPath_ = root_.MakeFolder("diary") + "\\";
  root_.MakeFolder("diary\\data");
  exePath_ = programFolder_ + "Zandrek.exe";
  if (!CopyFileA(ExeUnderTest(build).c_str(), exePath_.c_str(), TRUE))
    throw std::runtime_error("cannot copy the program to " + exePath_);
  root_.Write("program\\Kestova.ini", "[Option]\r\nDataPath=" + dataPath_ + "\r\n");
}

std::string Sandbox::DayFilePath(const Day& day) const {
  char stem[16];
  std::snprintf(stem, sizeof stem, "%04d%02d%02d", day.year, day.month, day.day);
  return dataPath_ + "data\\" + stem + ".dat";
}

std::string Sandbox::WriteDayFile(const Day& day, std::string_view bytes) const {
  const std::string path = DayFilePath(day);
  test_support::WriteFileBytes(path, bytes);
  return path;
}

void PrintTo(const FileState& file, std::ostream* out) {
  *out << file.name << " (written " << file.lastWrite << ", " << file.bytes.size() << " bytes)";
}

std::vector<FileState> SnapshotFolder(const std::string& folder) {
  std::vector<FileState> files;
  CollectFiles(folder, "", files);
  // The order in which the search returns names depends on the file system; sorting makes equal
  // folders give equal vectors.
  std::sort(files.begin(), files.end(), [](const FileState& a, const FileState& b) { return a.name < b.name; });
  return files;
}

std::string Utf8Of(std::u16string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    // A surrogate pair is joined and its second unit consumed: d83d de00 gives 0x10000 + 0xf400 +
    // 0x200 = 0x1f600. The bound keeps a high surrogate at the very end from reading past the
    // text.
    if (code >= 0xd800 && code <= 0xdbff && i + 1 < text.size())
      code = 0x10000 + ((code - 0xd800) << 10) + (text[++i] - 0xdc00);
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      bytes += static_cast<char>(0xc0 | code >> 6);
      bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
      // Four, six and six bits: U+6674 becomes e6 99 b4.
      bytes += static_cast<char>(0xe0 | code >> 12);
      bytes += static_cast<char>(0x80 | (code >> 6 & 0x3f));
      bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else {
      bytes += static_cast<char>(0xf0 | code >> 18);
      bytes += static_cast<char>(0x80 | (code >> 12 & 0x3f));
      bytes += static_cast<char>(0x80 | (code >> 6 & 0x3f));
      bytes += static_cast<char>(0x80 | (code & 0x3f));
    }
  }
  return bytes;
}

std::string Utf16LittleEndianOf(std::u16string_view text) {
  std::string bytes = "\xff\xfe";
  for (const char16_t unit : text) {
    // Low byte first, so U+6674 is written as 74 66; surrogates pass through as two separate
    // units.
    bytes += static_cast<char>(unit & 0xff);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

}  // namespace exe_test
