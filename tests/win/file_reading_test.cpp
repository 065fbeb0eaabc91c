// FileExists and ReadFileInPieces over real files: what counts as a file,
// reading in pieces, sharing with other programs, and the error codes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/exceptions.h"
#include "tests/support/temp_folder.h"
#include "win/base/win32.h"
#include "win/system/file_system.h"

namespace {

using test_support::TempFolder;

// The callback returns true to ask for the next piece, so the whole file is collected.
std::string ReadAll(const std::string& path) {
  std::string bytes;
  win::ReadFileInPieces(path, [&bytes](std::string_view piece) {
    bytes.append(piece);
    return true;
  });
  return bytes;
}

// The system's code of a failed ReadFileInPieces, 0 when it worked.
std::uint32_t ReadErrorCode(const std::string& path) {
  // Only EInOutError is turned into a code; any other exception escapes and fails the test.
  try {
    ReadAll(path);
  } catch (const trinoke::EInOutError& error) {
    return error.ErrorCode();
  }
  return 0;
}

// True when nobody else holds the file open.
bool OpenExclusively(const std::string& path) {
  // Share mode 0 makes the open fail while another handle to the file is open for reading or
  // writing. The tests use this to show that ReadFileInPieces has closed its own handle.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

TEST(FileExists, CountsFilesOnly) {
  TempFolder folder("trinoke-files");
  const std::string file = folder.Write("20240305.dat", "x");
  const std::string hidden = folder.Write("20240306.dat", "x");
  SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  // The folder is named like a day file, so only its directory attribute tells it apart.
  const std::string subfolder = folder.MakeFolder("20240307.dat");
  struct ExistsCase {
    const char* name;
    std::string path;
    bool exists;
  };
  // Both patterns match entries created above, so a lookup that expanded wildcards would wrongly
  // find them.
  const ExistsCase cases[] = {
      {"file", file, true},
      {"hidden read-only file", hidden, true},
      {"folder", subfolder, false},
      {"missing", folder.Path() + "20240308.dat", false},
      {"pattern with *", folder.Path() + "2024*.dat", false},
      {"pattern with ?", folder.Path() + "2024030?.dat", false},
      {"in a missing folder", folder.Path() + "none\\20240305.dat", false},
      {"empty name", "", false},
  };
  for (const ExistsCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(win::FileExists(c.path), c.exists);
  }
  SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(ReadFileInPieces, GivesEveryByteInOrder) {
  TempFolder folder("trinoke-files");
  std::string bytes;
  // 7 and 256 share no factor, so the pattern runs through all 256 byte values before repeating:
  // 0, 7, 14 and so on to 252, then 3. NUL, line ends and 1A are thus included, and bytes lost or
  // swapped within a period would show. The size, 307217 bytes, is no round multiple of a buffer.
  for (int i = 0; bytes.size() < 300 * 1024 + 17; ++i) bytes += static_cast<char>(i * 7 % 256);
  const std::string file = folder.Write("large.dat", bytes);

  std::size_t pieces = 0;
  std::string read;
  win::ReadFileInPieces(file, [&](std::string_view piece) {
    // The end of the file must not reach the consumer as an empty piece.
    EXPECT_FALSE(piece.empty());
    ++pieces;
    read.append(piece);
    return true;
  });
  EXPECT_GT(pieces, 1u);
  // Sizes are compared first, for a short message. The contents go through EXPECT_TRUE so that a
  // failure does not print both strings.
  ASSERT_EQ(read.size(), bytes.size());
  EXPECT_TRUE(read == bytes);

  // An empty file is read without an error and yields no bytes.
  EXPECT_EQ(ReadAll(folder.Write("empty.dat", "")), "");
  EXPECT_TRUE(OpenExclusively(file));
}

TEST(ReadFileInPieces, StopsWhenTheConsumerHasEnough) {
  TempFolder folder("trinoke-files");
  const std::string file = folder.Write("large.dat", std::string(300 * 1024, 'a'));
  int calls = 0;
  win::ReadFileInPieces(file, [&calls](std::string_view) {
    ++calls;
    return false;
  });
  // The file is as long as one that arrives in several pieces, so a single call shows that
  // returning false ended the reading.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(OpenExclusively(file));
}

TEST(ReadFileInPieces, SharesTheFileWithReadersButNotWriters) {
  TempFolder folder("trinoke-files");
  const std::string file = folder.Write("day.dat", "diary");

  // Another reader that lets others read: reading works.
  HANDLE reader =
      CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadAll(file), "diary");
  CloseHandle(reader);

  // While it reads, no other program may open the file for writing.
  DWORD writerError = 0;
  // The writer is opened inside the callback, while the reading handle is still open. It shares
  // both reading and writing itself, so a refusal can only come from the reader's own share mode.
  win::ReadFileInPieces(file, [&](std::string_view) {
    HANDLE writer = CreateFileA(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    // The error code is taken straight after the open, before another call can change it. A
    // successful open gives 0 and fails the check below.
    writerError = writer == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    return true;
  });
  EXPECT_EQ(writerError, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

TEST(ReadFileInPieces, FailedOpenRaisesTheSystemCode) {
  TempFolder folder("trinoke-files");
  const std::string file = folder.Write("day.dat", "diary");
  // 2 is ERROR_FILE_NOT_FOUND, for a missing name in an existing folder; 3 is
  // ERROR_PATH_NOT_FOUND, for a missing folder.
  EXPECT_EQ(ReadErrorCode(folder.Path() + "missing.dat"), 2u);
  EXPECT_EQ(ReadErrorCode(folder.Path() + "none\\day.dat"), 3u);

  // Both share modes must end in 32, ERROR_SHARING_VIOLATION, for different reasons. The first
  // writer permits readers, but the reader does not accept a writer; the second writer permits
  // nobody.
  for (DWORD share : {static_cast<DWORD>(FILE_SHARE_READ | FILE_SHARE_WRITE), static_cast<DWORD>(0)}) {
    SCOPED_TRACE("writer shares " + std::to_string(share));
    HANDLE writer =
        CreateFileA(file.c_str(), GENERIC_WRITE, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadErrorCode(file), 32u);
    CloseHandle(writer);
  }
  // With the writers closed the file can be read again, and opening it for writing has not changed
  // its contents.
  EXPECT_EQ(ReadAll(file), "diary");
}

TEST(ReadFileInPieces, ClosesTheFileWhenTheConsumerThrows) {
  TempFolder folder("trinoke-files");
  const std::string file = folder.Write("day.dat", "diary");
  // The return type is spelled out because a body that only throws would be deduced as void, which
  // does not fit a consumer that answers with a bool.
  EXPECT_THROW(win::ReadFileInPieces(file, [](std::string_view) -> bool { throw std::runtime_error("stop"); }),
               std::runtime_error);
  // Shows that the handle was released while the exception passed through.
  EXPECT_TRUE(OpenExclusively(file));
}

}  // namespace
