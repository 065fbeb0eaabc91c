#pragma once

#include <string>
#include <string_view>

namespace win {

// A settings file read through the system's profile-string service. It is
// never written.
class TIniFile {
 public:
  explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

  // A value has room for 1023 characters; a longer one is cut there.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;

 private:
  std::string fileName_;
};

}  // namespace win
