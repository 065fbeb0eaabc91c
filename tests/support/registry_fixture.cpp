/*
 * Prepares the current user's registry for tests and puts it back afterwards. Two guards do their
 * work in constructor and destructor: one deletes the settings tree, the other swaps a key's
 * access list for an empty one and later restores the saved bytes. Free functions write values and
 * probe keys. A DeniedKey needs an existing key, and should end before a CleanRegistry does,
 * because a denied key resists deletion.
 */
#include "tests/support/registry_fixture.h"

#include <stdexcept>

namespace test_support {

// Both results are ignored, so a key that is already absent is no error.
void DeleteVellorinKey() {
  RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Vellorin");
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Vellorin");
}

CleanRegistry::CleanRegistry() { DeleteVellorinKey(); }
CleanRegistry::~CleanRegistry() { DeleteVellorinKey(); }

// A key that exists but refuses KEY_READ also counts as absent here.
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
  // Closed before the status is checked, so the throw leaks no handle.
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot set " + name);
}

void SetTodayString(const std::string& name, std::string_view text, DWORD type) {
  const std::string stored(text);
  // The size includes the terminating NUL, as registry strings expect: "abc" is stored as 4 bytes.
  SetTodayValue(name, type, stored.c_str(), static_cast<DWORD>(stored.size() + 1));
}

namespace {

// The key opened with just the right to read and change its access list.
HKEY OpenForAccessList(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, READ_CONTROL | WRITE_DAC, &key) != ERROR_SUCCESS)
    throw std::runtime_error("cannot open the access list of " + path);
  return key;
}

}  // namespace

DeniedKey::DeniedKey(const char* path) : path_(path) {
  HKEY key = OpenForAccessList(path_);
  DWORD size = 0;
  // With no buffer this call only reports the size needed; the second call fetches the descriptor.
  RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size);
  original_.resize(size);
  LSTATUS status = RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, original_.data(), &size);
  if (status == ERROR_SUCCESS) {
    // A present list with no entries grants nobody anything, whereas a null list would grant
    // everyone full access.
    ACL empty{};
    SECURITY_DESCRIPTOR denied{};
    if (InitializeAcl(&empty, sizeof empty, ACL_REVISION) &&
        InitializeSecurityDescriptor(&denied, SECURITY_DESCRIPTOR_REVISION) &&
        SetSecurityDescriptorDacl(&denied, TRUE, &empty, FALSE))
      status = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &denied);
    else
      status = static_cast<LSTATUS>(GetLastError());
  }
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot deny access to " + path_);
}

DeniedKey::~DeniedKey() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, WRITE_DAC, &key) != ERROR_SUCCESS) return;
  RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, original_.data());
  RegCloseKey(key);
}

bool DeniedKey::Denied() const {
  HKEY key = nullptr;
  const LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, &key);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  // A missing key fails with another code, so it does not pass for a denied one.
  return status == ERROR_ACCESS_DENIED;
}

}  // namespace test_support
