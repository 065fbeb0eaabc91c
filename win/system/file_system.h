#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace win {

// True for a file; a folder of that name does not count. The name is taken
// literally, never as a search pattern.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates one folder; false when it could not be created.
bool CreateFolder(const std::string& path);

// The full path of the running program's file.
std::string ModuleFileName();

// The current user's application-data folder, or nothing when the system
// cannot name one.
std::optional<std::string> ApplicationDataFolder();

// Reads a file from start to end in pieces, sharing it with readers but not
// writers. The consumer returns false when it wants no more. A failed open,
// read or close raises EInOutError with the system's code; the file is closed
// on every way out.
// `sized`, when given, learns the file's size before the first piece.
void ReadFileInPieces(const std::string& path, const std::function<bool(std::string_view)>& consume,
                      const std::function<void(std::uint64_t)>& sized = {});

}  // namespace win
