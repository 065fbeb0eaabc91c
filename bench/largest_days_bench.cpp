// What the largest day files the program shows cost: three of them, one a
// row, in the real main window. The refresh that fills the three boxes, the
// step away to an empty day and back, and the scroll to the end of the first
// box must each stay well within the two seconds after which a window
// looks hung, and the memory must fit a small machine beside its system.
// Beside prose, the shapes that cost the most for their size: a line a byte
// or two (CR only, CR LF only, a letter and a CR), which the program refuses
// once its text and lines together would pass kLargestDayCost, and those the
// reader takes whole and the layout cheaply (LF only, "//" only), in
// Shift-JIS and UTF-16.
//
// usage: largest_days_bench [--short] [case name...]
// (each case runs in a child process of its own, --case NAME FOLDER, so its
// peak memory is its own; --short uses 4 MB files, to keep it running in CTest)
#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/zandrek1.h"
#include "core/exceptions.h"

#include "bench_timing.h"

namespace {

using bench::NowMs;

constexpr const char* kToday[3] = {"20240305", "20230305", "20220305"};

std::string ProgramFolder() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string file(path, length);
  return file.substr(0, file.rfind('\\') + 1);
}

enum class Content { Lines, OneLine, Zeros, Pattern };

// The shapes a day at the limit can take: prose, the worst for the layout
// (a line a byte or two) and the worst for the reader, each in Shift-JIS
// and, where the shape differs, in UTF-16 (with its mark).
struct Case {
  const char* name;
  Content content;
  const char* pattern = "";  // repeated to the file's size (Content::Pattern)
  bool utf16 = false;
};
const Case kCases[] = {
    {"98-byte lines", Content::Lines},
    {"one line", Content::OneLine},
    {"zeros (sparse)", Content::Zeros},
    {"CR only", Content::Pattern, "\r"},
    {"LF only", Content::Pattern, "\n"},
    {"CR LF only", Content::Pattern, "\r\n"},
    {"// only", Content::Pattern, "/"},
    {"// lines", Content::Pattern, "//\r\n"},
    {"a CR a CR", Content::Pattern, "a\r"},
    {"UTF-16 CR only", Content::Pattern, "\r", true},
    {"UTF-16 LF only", Content::Pattern, "\n", true},
    {"UTF-16 CR LF only", Content::Pattern, "\r\n", true},
    {"UTF-16 // only", Content::Pattern, "/", true},
    {"UTF-16 a CR a CR", Content::Pattern, "a\r", true},
};

// A megabyte of the case's bytes, to be written over and over; a pattern
// in UTF-16 is little-endian, after the mark the file begins with.
std::string Piece(const Case& c) {
  std::string piece;
  if (c.content == Content::Pattern) {
    while (piece.size() < (1u << 20)) {
      for (const char* p = c.pattern; *p != '\0'; ++p) {
        piece += *p;
        if (c.utf16) piece += '\0';
      }
    }
  } else {
    const std::string line = "\x93\xfa\x8bL the diary of a day, a line of ninety-six bytes and its CR LF ";
    while (piece.size() < (1u << 20)) {
      piece += line;
      piece.resize(piece.size() - line.size() + 96, 'x');
      piece += c.content == Content::Lines ? "\r\n" : "yz";
    }
  }
  piece.resize(1u << 20);
  return piece;
}

// A day file of exactly `size` bytes, written in large pieces.
bool WriteDay(const std::string& path, std::uint64_t size, const Case& c) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = true;
  if (c.content == Content::Zeros) {
    LARGE_INTEGER end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    written = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  } else {
    const std::string piece = Piece(c);
    std::uint64_t done = 0;
    if (c.utf16) {
      DWORD wrote = 0;
      written = WriteFile(file, "\xff\xfe", 2, &wrote, nullptr) && wrote == 2;
      done = 2;
    }
    while (written && done < size) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::uint64_t>(piece.size(), size - done));
      DWORD wrote = 0;
      written = WriteFile(file, piece.data(), chunk, &wrote, nullptr) && wrote == chunk;
      done += chunk;
    }
  }
  CloseHandle(file);
  return written;
}

void Pump() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

int RunCase(const Case& c, const std::string& folder) {
  const std::string settings = ProgramFolder() + "Kestova.ini";
  HANDLE file = CreateFileA(settings.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  const std::string text = "[Option]\r\nDataPath=" + folder + "\r\n";
  DWORD wrote = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr);
  CloseHandle(file);

  TZandrekform form([] { return trinoke::CalendarDate{2024, 3, 5}; });
  ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
  Pump();
  // A day that would cost more than the program allows is refused with the
  // error box (here: counted, one a refresh) and leaves its row empty.
  int refused = 0;
  const auto refreshing = [&refused](auto&& refresh) {
    try {
      refresh();
    } catch (const trinoke::EFileTooLarge&) {
      ++refused;
    }
  };
  double start = NowMs();
  refreshing([&] { form.RunCreateEvent(); });
  UpdateWindow(form.Handle());
  Pump();
  const double refresh = NowMs() - start;
  const std::size_t shown = form.Memo1->Text().size() + form.Memo2->Text().size() + form.Memo3->Text().size();

  start = NowMs();
  SendMessageA(form.Memo1->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  UpdateWindow(form.Memo1->Handle());
  const double toEnd = NowMs() - start;

  start = NowMs();
  refreshing([&] { form.SpeedButton2Click(); });
  UpdateWindow(form.Handle());
  Pump();
  const double away = NowMs() - start;
  start = NowMs();
  refreshing([&] { form.SpeedButton1Click(); });
  UpdateWindow(form.Handle());
  Pump();
  const double back = NowMs() - start;

  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  std::printf(
      "%-18s %2d boxes %8.0f MB shown %9.0f ms refresh %9.0f ms to the end %9.0f ms away %9.0f ms back %7.0f MB peak "
      "working set %7.0f MB peak commit\n",
      c.name, refused, static_cast<double>(shown) / (1 << 20), refresh, toEnd, away, back,
      static_cast<double>(memory.PeakWorkingSetSize) / (1 << 20),
      static_cast<double>(memory.PeakPagefileUsage) / (1 << 20));
  DeleteFileA(settings.c_str());
  return 0;
}

bool RunChild(const std::string& arguments) {
  char self[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string commandLine = "\"";
  commandLine.append(self).append("\" ").append(arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--case") == 0) {
    for (const Case& c : kCases)
      if (std::strcmp(c.name, argv[2]) == 0) return RunCase(c, std::string(argv[3]) + "\\");
    return 2;
  }
  const bool shortRun = argc > 1 && std::strcmp(argv[1], "--short") == 0;
  // Names after the options pick the cases; none: all of them.
  const int firstName = shortRun ? 2 : 1;
  const auto chosen = [&](const Case& c) {
    if (argc <= firstName) return true;
    for (int i = firstName; i < argc; ++i)
      if (std::strcmp(argv[i], c.name) == 0) return true;
    return false;
  };
  const std::uint64_t size = shortRun ? (std::uint64_t{4} << 20) : kLargestDayFile;
  std::printf("Three day files of %llu MB each, one a row (the largest shown: %llu MB)\n",
              static_cast<unsigned long long>(size >> 20), static_cast<unsigned long long>(kLargestDayFile >> 20));

  char temp[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "trinoke-largest-days-" + std::to_string(GetCurrentProcessId()) + "\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "data").c_str(), nullptr);
  bool ok = true;
  for (const Case& c : kCases) {
    if (!chosen(c)) continue;
    for (const char* day : kToday) ok = WriteDay(folder + "data\\" + day + ".dat", size, c) && ok;
    std::string arguments = "--case \"";
    // Without the last "\", which would escape the closing quote.
    arguments.append(c.name).append("\" \"").append(folder, 0, folder.size() - 1).append("\"");
    ok = ok && RunChild(arguments);
    for (const char* day : kToday) DeleteFileA((folder + "data\\" + day + ".dat").c_str());
  }
  RemoveDirectoryA((folder + "data").c_str());
  RemoveDirectoryA(folder.c_str());
  return ok ? 0 : 1;
}
