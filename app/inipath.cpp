#include "app/inipath.h"

#include "core/shift_jis.h"
#include "win/system/file_system.h"

namespace {

void AppendBackslashIfMissing(std::string& folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
}

// Creating a folder that cannot be created is no error: the settings file is
// then simply not found there.
void EnsureFolder(const std::string& folder) {
  if (!win::DirectoryExists(folder)) win::CreateFolder(folder);
}

}  // namespace

std::string GetIniPath() {
  const std::string programFolder = trinoke::FolderOfPath(win::ModuleFileName());
  std::string result;
  if (win::FileExists(programFolder + kSettingsFileName)) {
    result = programFolder;
  } else if (auto appData = win::ApplicationDataFolder()) {
    result = *appData;
    AppendBackslashIfMissing(result);
    result += "Vellorin";
    EnsureFolder(result);
    result += "\\Kestova";
    EnsureFolder(result);
  }
  if (result.empty()) result = programFolder;
  AppendBackslashIfMissing(result);
  return result;
}
