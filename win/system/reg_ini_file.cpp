/*
 * Reads string values below one key of the current user. The constructor opens that key once and
 * keeps it, while each read opens its section afresh and closes it on return. A missing key,
 * section or value ends in the caller's fallback; a wrong type or a failed read throws.
 */
#include "win/system/reg_ini_file.h"

#include <algorithm>
#include <vector>

#include "core/exceptions.h"
#include "core/integer_text.h"
#include "core/message_text.h"

namespace win {
namespace {

// An empty handle means that neither access was granted, which ReadString treats like a missing
// section.
OwnedKey OpenSection(HKEY parent, const std::string& section) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(parent, section.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) return OwnedKey(key);
  if (RegOpenKeyExA(parent, section.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) return OwnedKey(key);
  return OwnedKey();
}

}  // namespace

TRegIniFile::TRegIniFile(const std::string& keyPath) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) == ERROR_SUCCESS) {
    key_ = OwnedKey(key);
  } else if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    key_ = OwnedKey(key);
  }
}

std::string TRegIniFile::ReadString(const std::string& section, const std::string& name,
                                    std::string_view fallback) const {
  if (!key_) return std::string(fallback);
  const OwnedKey opened = OpenSection(key_.Get(), section);
  if (!opened) return std::string(fallback);
  HKEY sectionKey = opened.Get();

  // The value may change between asking its size and reading it; a few
  // tries settle that, and a value that keeps changing is a failed read.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    // Without a data buffer the call gives only the type and the size.
    const LSTATUS info = RegQueryValueExA(sectionKey, name.c_str(), nullptr, &type, nullptr, &size);
    if (info == ERROR_FILE_NOT_FOUND) return std::string(fallback);
    if (info != ERROR_SUCCESS && info != ERROR_MORE_DATA)
      throw trinoke::ERegistryException(trinoke::RegistryReadErrorMessage(name));
    // Tested before the type, so that a value without data never raises the type error.
    if (size == 0) return std::string();
    if (type != REG_SZ && type != REG_EXPAND_SZ)
      throw trinoke::ERegistryException(trinoke::RegistryTypeErrorMessage(name));

    std::vector<char> data(size + 1, '\0');
    DWORD readType = REG_NONE;
    DWORD readSize = size;
    const LSTATUS read =
        RegQueryValueExA(sectionKey, name.c_str(), nullptr, &readType, reinterpret_cast<BYTE*>(data.data()), &readSize);
    // The value has grown since its size was asked, so the next attempt starts with the size
    // again.
    if (read == ERROR_MORE_DATA) continue;
    if (read == ERROR_FILE_NOT_FOUND) return std::string(fallback);
    if (read != ERROR_SUCCESS) throw trinoke::ERegistryException(trinoke::RegistryReadErrorMessage(name));
    // The type is checked again because the value may have been replaced between the two calls.
    if (readType != REG_SZ && readType != REG_EXPAND_SZ) {
      if (readSize == 0) return std::string();
      throw trinoke::ERegistryException(trinoke::RegistryTypeErrorMessage(name));
    }
    const std::string_view stored(data.data(), std::min<std::size_t>(readSize, data.size()));
    // Stored text need not end in a zero: without one the whole of it is taken, and "AB", zero,
    // "C" gives "AB".
    return std::string(stored.substr(0, stored.find('\0')));
  }
  throw trinoke::ERegistryException(trinoke::RegistryReadErrorMessage(name));
}

std::int32_t TRegIniFile::ReadInteger(const std::string& section, const std::string& name,
                                      std::int32_t fallback) const {
  // An absent value arrives as empty text and so gives the fallback too; the exceptions of
  // ReadString pass through.
  return trinoke::IntegerTextOr(ReadString(section, name, {}), fallback);
}

}  // namespace win
