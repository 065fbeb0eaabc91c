#pragma once

#include <string>
#include <string_view>

#include "win/win32.h"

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

}  // namespace test_support
