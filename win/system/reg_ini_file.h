#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "win/base/handle.h"

namespace win {

// A registry key below HKEY_CURRENT_USER read like a settings file: sections
// are subkeys, entries are string values. It only reads values; the key
// itself is created when absent.
class TRegIniFile {
 public:
  // Opens the key with full access, creating it when absent; when neither
  // works (the user may only read it), opens it read-only; failing that, every
  // read gives its default.
  explicit TRegIniFile(const std::string& keyPath);
  TRegIniFile(const TRegIniFile&) = delete;
  TRegIniFile& operator=(const TRegIniFile&) = delete;

  // The text of a string value, as stored up to its first zero byte and
  // never expanded. An absent section or value gives the fallback; a value
  // without data, whatever its type, the empty text. A value of another type
  // raises ERegistryException, as does a failed read.
  std::string ReadString(const std::string& section, const std::string& name, std::string_view fallback) const;

  // A string value read as integer text; a text that is no integer gives the
  // fallback.
  std::int32_t ReadInteger(const std::string& section, const std::string& name, std::int32_t fallback) const;

  bool IsOpen() const { return static_cast<bool>(key_); }

 private:
  OwnedKey key_;
};

}  // namespace win
