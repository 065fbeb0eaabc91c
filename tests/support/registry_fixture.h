#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/base/win32.h"

namespace test_support {

inline constexpr char kFamilyKey[] = "Software\\Vellorin\\Kestova";
inline constexpr char kTodayKey[] = "Software\\Vellorin\\Kestova\\Today";

// Removes the product family's registry key at start and at end, so each
// test begins with no settings at all.
class CleanRegistry {
 public:
  CleanRegistry();
  CleanRegistry(const CleanRegistry&) = delete;
  CleanRegistry& operator=(const CleanRegistry&) = delete;
  ~CleanRegistry();
};

void DeleteVellorinKey();
bool KeyExists(const char* path);
// Writes a value below HKCU\Software\Vellorin\Kestova\Today.
void SetTodayValue(const std::string& name, DWORD type, const void* data, DWORD size);
void SetTodayString(const std::string& name, std::string_view text, DWORD type = REG_SZ);

// Takes every right to a key below HKEY_CURRENT_USER from everyone (an empty
// access list) and gives the key its own list back at the end. Its owner
// keeps the right to change the list, so the key can always be restored.
class DeniedKey {
 public:
  explicit DeniedKey(const char* path);
  DeniedKey(const DeniedKey&) = delete;
  DeniedKey& operator=(const DeniedKey&) = delete;
  ~DeniedKey();

  // Whether opening the key for reading is now refused; Wine's registry
  // keeps an access list but does not enforce it.
  bool Denied() const;

 private:
  std::string path_;
  std::vector<BYTE> original_;
};

}  // namespace test_support
