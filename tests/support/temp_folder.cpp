/*
 * Gives tests a scratch folder and the file operations to fill, read and delete it. A TempFolder
 * claims a new directory when constructed, and its members turn relative paths into full ones
 * below it, creating parent folders before the bytes are written. Its destructor hands the folder
 * to the recursive removal, which ignores failures. Relative paths must use backslashes, since
 * only those are recognised as separators.
 */
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <stdexcept>

#include "win/base/win32.h"

namespace test_support {
namespace {

// Creates each parent in turn but not the last component: "C:\t\a\b.dat" makes "C:\t", then
// "C:\t\a". Starting at index 3 skips the drive root. Folders that exist already make the call
// fail harmlessly.
void CreateFoldersFor(const std::string& filePath) {
  for (std::size_t i = 3; i < filePath.size(); ++i)
    if (filePath[i] == '\\') CreateDirectoryA(filePath.substr(0, i).c_str(), nullptr);
}

}  // namespace

TempFolder::TempFolder(std::string_view nameHint) {
  char base[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, base);
  for (unsigned attempt = 0;; ++attempt) {
    path_ = std::string(base) + std::string(nameHint) + "-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount()) + "-" + std::to_string(attempt) + "\\";
    // Creation fails when the name is taken, so success proves the folder is new. Otherwise the
    // next attempt number changes the name, as from "...-0\" to "...-1\".
    if (CreateDirectoryA(path_.c_str(), nullptr)) break;
    if (attempt > 100) throw std::runtime_error("cannot create a temporary folder");
  }
}

// The trailing backslash is cut off because RemoveTree appends its own separator.
TempFolder::~TempFolder() { RemoveTree(path_.substr(0, path_.size() - 1)); }

std::string TempFolder::Write(const std::string& relative, std::string_view bytes) const {
  const std::string full = path_ + relative;
  CreateFoldersFor(full);
  WriteFileBytes(full, bytes);
  return full;
}

std::string TempFolder::MakeFolder(const std::string& relative) const {
  const std::string full = path_ + relative;
  // The added backslash makes the last component count as a parent, so it is created too. The
  // returned path has no trailing backslash.
  CreateFoldersFor(full + "\\");
  return full;
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + path);
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    // Chunks of at most 1 MiB keep the length within a DWORD; 2.5 MiB takes three rounds. Empty
    // input skips the loop and leaves an empty file.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr)) {
      CloseHandle(file);
      throw std::runtime_error("cannot write " + path);
    }
    done += written;
  }
  CloseHandle(file);
}

std::string ReadFileBytes(const std::string& path) {
  // Sharing for writing lets this open a file that another handle still has open for writing.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot read " + path);
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

void RemoveTree(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    // DeleteFileA refuses read-only files, so the attributes are reset first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    return;
  }
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      // Following "." or ".." would recurse without end or climb out of the tree.
      if (name != "." && name != "..") RemoveTree(path + "\\" + name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  // Only an empty directory can be removed, so this comes after its contents and after the search
  // handle is closed.
  RemoveDirectoryA(path.c_str());
}

bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// "/src/a.txt" becomes "Z:\src\a.txt", and "C:/src/a.txt" becomes "C:\src\a.txt".
std::string WinePathOf(std::string_view buildPath) {
  // A path with a drive letter is a Windows path already (a build on Windows).
  const bool hasDrive = buildPath.size() >= 2 && buildPath[1] == ':';
  std::string path = hasDrive ? "" : "Z:";
  for (char c : buildPath) path += c == '/' ? '\\' : c;
  return path;
}

}  // namespace test_support
