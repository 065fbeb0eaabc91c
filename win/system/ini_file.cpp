/*
 * Looks each value up through the system, with nothing cached here.
 */
#include "win/system/ini_file.h"

#include <array>

#include "win/base/win32.h"

namespace win {

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
  std::array<char, 1024> buffer{};
  // The length leaves out the closing zero. A missing section or key yields the fallback.
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer.data(),
                                                static_cast<DWORD>(buffer.size()), fileName_.c_str());
  return std::string(buffer.data(), length);
}

}  // namespace win
