/*
 * Builds synthetic diary text, moves whole files between memory and disk, and clears folders away
 * afterwards. Folder names carry their last "\" throughout, because file names are appended to
 * them directly. A file that cannot be opened for writing ends the program with code 2, while one
 * that cannot be opened for reading gives an empty string.
 */
#include "bench_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <windows.h>

namespace bench {

std::string ProgramFolder() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string file(path, length);
  // Without a "\" rfind gives npos, and npos + 1 wraps to 0, so the result is empty.
  return file.substr(0, file.rfind('\\') + 1);
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(2);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    // At most 16 MiB a call, which keeps the size within a DWORD.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 24));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) break;
    done += written;
  }
  CloseHandle(file);
}

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char piece[1 << 16];
  DWORD read = 0;
  while (ReadFile(file, piece, sizeof piece, &read, nullptr) && read > 0) bytes.append(piece, read);
  CloseHandle(file);
  return bytes;
}

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      // Following these two entries would recurse into the folder itself and its parent.
      if (name == "." || name == "..") continue;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(folder + name + "\\");
      else
        DeleteFileA((folder + name).c_str());
    } while (FindNextFileA(search, &found));
    // An open search keeps the folder in use, so it is closed before the folder is removed.
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

// Whole 24-byte patterns, then "x" as filler, so no double-byte character is cut: length 50 gives
// two patterns and "xx".
std::string LineOfLength(std::size_t length) {
  static const char kPattern[] = "\x93\xfa\x8b\x4c the diary of a day ";  // 日記
  std::string line;
  line.reserve(length);
  while (line.size() + sizeof kPattern - 1 <= length) line.append(kPattern, sizeof kPattern - 1);
  line.append(length - line.size(), 'x');
  return line;
}

// Whole lines only: a total of 1000 with length 98 gives 10 lines, 980 bytes. The length must be
// at least 2, or the subtraction wraps.
std::string LinesOfTotal(std::size_t total, std::size_t lineLength) {
  const std::string line = LineOfLength(lineLength - 2) + "\r\n";
  std::string text;
  text.reserve(total + line.size());
  while (text.size() + line.size() <= total) text += line;
  return text;
}

}  // namespace bench
