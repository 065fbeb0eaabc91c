/*
 * Wraps the system's file calls: tests for files and folders, the program's own path, the
 * application-data folder and reading in pieces. The tests and folder calls report failure in
 * their results, while ReadFileInPieces throws with the system's error code.
 */
#include "win/system/file_system.h"

#include <vector>

#include "core/exceptions.h"
#include "win/base/fault_injection.h"
#include "win/base/handle.h"
#include "win/base/system_function.h"
#include "win/base/win32.h"

#include <shlobj.h>

namespace win {
namespace {

constexpr DWORD kPieceSize = 1 << 16;

// A simulated fault sets the last error as a real one would, so the caller's GetLastError works
// for both.
BOOL ReadPiece(HANDLE file, char* piece, DWORD& read) {
  if (faults::Strike(FaultPoint::FileRead)) {
    SetLastError(ERROR_READ_FAULT);
    return FALSE;
  }
  return ReadFile(file, piece, kPieceSize, &read, nullptr);
}

}  // namespace

bool FileExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // The failure value has every bit set, the directory bit included, so it must be ruled out or a
  // missing path would pass for a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr) != FALSE; }

std::string ModuleFileName() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::string();
    // A path that was cut off returns the full buffer size, so only a smaller length is a whole
    // path; otherwise the buffer doubles, from 260 to 520 and on.
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> ApplicationDataFolder() {
  // The shell is loaded only when the settings file is not beside the
  // program: a portable start does without it.
  static auto* const getFolderLocation =
      SystemFunction<HRESULT WINAPI(HWND, int, PIDLIST_ABSOLUTE*)>("shell32.dll", "SHGetSpecialFolderLocation");
  static auto* const getPath =
      SystemFunction<BOOL WINAPI(PCIDLIST_ABSOLUTE, LPSTR)>("shell32.dll", "SHGetPathFromIDListA");
  static auto* const freeMemory = SystemFunction<void WINAPI(LPVOID)>("ole32.dll", "CoTaskMemFree");
  // All three are needed before the first call, since the item list it returns must be freed.
  if (getFolderLocation == nullptr || getPath == nullptr || freeMemory == nullptr) return std::nullopt;

  PIDLIST_ABSOLUTE items = nullptr;
  if (FAILED(getFolderLocation(nullptr, CSIDL_APPDATA, &items))) return std::nullopt;
  char path[MAX_PATH + 1] = {};
  const bool named = getPath(items, path) != FALSE;
  // Freed before the result is looked at, so both ways out release the list.
  freeMemory(items);
  if (!named) return std::nullopt;
  return std::string(path);
}

void ReadFileInPieces(const std::string& path, const std::function<bool(std::string_view)>& consume,
                      const std::function<void(std::uint64_t)>& sized) {
  OwnedFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) throw trinoke::EInOutError(GetLastError());
  LARGE_INTEGER size{};
  // A failed size query only skips the notice; the reading goes on.
  if (sized && GetFileSizeEx(file.Get(), &size)) sized(static_cast<std::uint64_t>(size.QuadPart));
  std::vector<char> piece(kPieceSize);
  for (;;) {
    DWORD read = 0;
    if (!ReadPiece(file.Get(), piece.data(), read)) throw trinoke::EInOutError(GetLastError());
    // A successful read of no bytes is the end of the file.
    if (read == 0) break;
    // The view points into a buffer that the next read overwrites, so the consumer must copy what
    // it keeps.
    if (!consume(std::string_view(piece.data(), read))) break;
  }
  // A failed close is reported too, which a destructor could not do.
  if (!file.Close()) throw trinoke::EInOutError(GetLastError());
}

}  // namespace win
