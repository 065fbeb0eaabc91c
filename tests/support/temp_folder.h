#pragma once

#include <string>
#include <string_view>

namespace test_support {

// A fresh folder below the prefix's temporary folder, removed with
// everything in it at the end. Its path ends in "\".
class TempFolder {
 public:
  explicit TempFolder(std::string_view nameHint = "trinoke");
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::string& Path() const { return path_; }
  // Path() + relative, creating the folders between.
  std::string Write(const std::string& relative, std::string_view bytes) const;
  std::string MakeFolder(const std::string& relative) const;

 private:
  std::string path_;
};

void WriteFileBytes(const std::string& path, std::string_view bytes);
std::string ReadFileBytes(const std::string& path);
// Removes a file or a folder tree; no error when it is absent.
void RemoveTree(const std::string& path);
bool PathExists(const std::string& path);

// A path the build names, as the running system names it: a Linux path (the
// cross build) on Wine's Z: drive, a Windows path with backslashes.
std::string WinePathOf(std::string_view buildPath);

}  // namespace test_support
