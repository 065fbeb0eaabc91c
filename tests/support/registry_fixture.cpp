#include "tests/support/registry_fixture.h"

#include <stdexcept>

namespace test_support {

void DeleteVellorinKey() {
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vellorin");
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Vellorin");
}

CleanRegistry::CleanRegistry() { DeleteVellorinKey(); }
CleanRegistry::~CleanRegistry() { DeleteVellorinKey(); }

bool KeyExists(const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

void SetTodayValue(const std::string& name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kTodayKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    throw std::runtime_error("cannot create the Today key");
  const LSTATUS status = RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set " + name);
}

void SetTodayString(const std::string& name, std::string_view text, DWORD type) {
  const std::string stored(text);
  SetTodayValue(name, type, stored.c_str(), static_cast<DWORD>(stored.size() + 1));
}

}  // namespace test_support
