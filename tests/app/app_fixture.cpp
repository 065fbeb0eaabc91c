/*
 * Builds the paths, settings text and day files that the main window's tests work with, and clears
 * away what they leave beside the program and under the user's application data. DiaryTest depends
 * on the order of its members: the clean-up runs first, then the temporary data folder is made,
 * and only then does the constructor body write a settings file naming that folder. On the way out
 * the data folder goes first and the clean-up runs again.
 */
#include "tests/app/app_fixture.h"

#include <stdexcept>

#include "core/texts.h"
#include "win/base/win32.h"

namespace app_test {
namespace {

void AppendBackslashIfMissing(std::string& folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
}

}  // namespace

std::string ProgramFolder() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string file(path, length);
  // The build folders have ASCII names, so the last "\" is the separator.
  return file.substr(0, file.rfind('\\') + 1);
}

std::string SettingsFileBesideProgram() { return ProgramFolder() + "Kestova.ini"; }

std::string ApplicationDataFolder() {
  char buffer[MAX_PATH + 1] = {};
  const DWORD length = GetEnvironmentVariableA("APPDATA", buffer, MAX_PATH);
  // The call returns 0 for an absent variable and the size it needs, above MAX_PATH, for a value
  // that does not fit.
  if (length == 0 || length > MAX_PATH) throw std::runtime_error("APPDATA is not set");
  std::string folder(buffer, length);
  AppendBackslashIfMissing(folder);
  return folder;
}

std::string VellorinFolder() { return ApplicationDataFolder() + "Vellorin"; }
std::string PerUserSettingsFolder() { return VellorinFolder() + "\\Kestova\\"; }

CleanSettings::CleanSettings() { RemoveAll(); }
CleanSettings::~CleanSettings() { RemoveAll(); }

void CleanSettings::RemoveAll() {
  test_support::RemoveTree(SettingsFileBesideProgram());
  test_support::RemoveTree(ProgramFolder() + "data");
  test_support::RemoveTree(VellorinFolder());
}

std::string SettingsFileText(std::string_view dataPath) {
  return "[Option]\r\nDataPath=" + std::string(dataPath) + "\r\n";
}

std::string DateCaption(std::string_view year, std::string_view month, std::string_view day) {
  namespace texts = trinoke::texts;
  return std::string(year) + texts::kYear + std::string(month) + texts::kMonth + std::string(day) + texts::kDay;
}

TZandrekform::TodaySource Today(trinoke::CalendarDate day) {
  // The date is captured by value, so the source may outlive this call.
  return [day] { return day; };
}

DiaryTest::DiaryTest() { WriteSettingsFile(SettingsFileText(DataFolder())); }

std::string DiaryTest::DayPath(std::string_view yyyymmdd) const {
  return DataFolder() + "data\\" + std::string(yyyymmdd) + ".dat";
}

std::string DiaryTest::WriteDay(std::string_view yyyymmdd, std::string_view bytes) const {
  return data_.Write("data\\" + std::string(yyyymmdd) + ".dat", bytes);
}

void DiaryTest::WriteSettingsFile(std::string_view text) const {
  test_support::WriteFileBytes(SettingsFileBesideProgram(), text);
}

std::array<RowControls, 3> Rows(const TZandrekform& form) {
  return {{{form.d1, form.W1, form.Memo1}, {form.d2, form.W2, form.Memo2}, {form.d3, form.W3, form.Memo3}}};
}

}  // namespace app_test
