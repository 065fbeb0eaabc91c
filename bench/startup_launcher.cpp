// Start-up of the real exe against a minimal program of the same window
// shape, both started here under the same system, in turn: the time from
// CreateProcess to the program idle with its main window shown, and its peak
// working set once idle. The real exe runs on a small diary of its own in a
// temporary folder, from a copy that has its settings file beside it.
//
// usage: startup_launcher [--short] MINIMAL_EXE ZANDREK_EXE
#include <windows.h>
// psapi.h needs the types of windows.h first.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_timing.h"

namespace {

using bench::NowMs;

using bench::Median;

// CTest hands over the build's Linux paths; Wine shows them on drive Z:.
std::string WindowsPath(std::string path) {
  if (!path.empty() && path[0] == '/') {
    std::replace(path.begin(), path.end(), '/', '\\');
    path = "Z:" + path;
  }
  return path;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(file);
  return ok;
}

struct FoundWindow {
  DWORD process;
  HWND window;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<FoundWindow*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == found->process && IsWindowVisible(window) && GetWindow(window, GW_OWNER) == nullptr) {
    found->window = window;
    return FALSE;
  }
  return TRUE;
}

struct Start {
  double ms = -1;
  SIZE_T peakWorkingSet = 0;
};

// Starts the program, waits for it to be idle with its main window shown,
// reads its peak working set, and closes it.
Start StartOnce(const std::string& exe, const std::string& folder) {
  Start result;
  std::string commandLine = "\"" + exe + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const double start = NowMs();
  if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &process)) {
    std::fprintf(stderr, "cannot start %s (error %lu)\n", exe.c_str(), GetLastError());
    return result;
  }
  WaitForInputIdle(process.hProcess, 20000);
  FoundWindow found{process.dwProcessId, nullptr};
  const double deadline = start + 20000;
  while (NowMs() < deadline) {
    EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&found));
    if (found.window != nullptr) break;
    Sleep(1);
  }
  if (found.window != nullptr) {
    result.ms = NowMs() - start;
    // Once it has answered a message the first paint is behind it.
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(found.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory))
      result.peakWorkingSet = memory.PeakWorkingSetSize;
    PostMessageA(found.window, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

// A copy of the exe with a settings file beside it naming a diary of three
// small days: today and the same day one and two years before.
std::string PrepareZandrek(const std::string& exe, const std::string& folder) {
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "data").c_str(), nullptr);
  const std::string copy = folder + "Zandrek.exe";
  if (!CopyFileA(exe.c_str(), copy.c_str(), FALSE)) return {};
  WriteBytes(folder + "Kestova.ini", "[Option]\r\nDataPath=" + folder + "\r\n");
  SYSTEMTIME today;
  GetLocalTime(&today);
  for (int years = 0; years < 3; ++years) {
    char name[32];
    std::snprintf(name, sizeof name, "data\\%04d%02d%02d.dat", today.wYear - years, today.wMonth,
                  today.wMonth == 2 && today.wDay == 29 ? 28 : today.wDay);
    // 日記 / 晴れ。 and a comment and the end mark, as a real day has them.
    WriteBytes(folder + name,
               "\x93\xfa\x8b\x4c\r\n// comment\r\n\x90\xb0\x82\xea\x81\x42 a walk by the river.\r\n---\r\ndraft\r\n");
  }
  return copy;
}

void RemoveFolder(const std::string& folder) {
  WIN32_FIND_DATAA found;
  for (const char* sub : {"data\\", ""}) {
    HANDLE search = FindFirstFileA((folder + sub + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((folder + sub + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA((folder + "data").c_str());
  RemoveDirectoryA(folder.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  bool shortRun = false;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--short") == 0)
      shortRun = true;
    else
      paths.push_back(WindowsPath(argv[i]));
  }
  if (paths.size() != 2) {
    std::fprintf(stderr, "usage: startup_launcher [--short] MINIMAL_EXE ZANDREK_EXE\n");
    return 2;
  }
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string folder =
      std::string(temp) + "trinoke-startup-bench-" + std::to_string(GetCurrentProcessId()) + "\\";
  const std::string zandrek = PrepareZandrek(paths[1], folder);
  if (zandrek.empty()) {
    std::fprintf(stderr, "cannot copy %s\n", paths[1].c_str());
    return 2;
  }
  const std::string minimal = paths[0];
  const std::string minimalFolder = minimal.substr(0, minimal.rfind('\\') + 1);

  const int runs = shortRun ? 1 : 7;
  // One start of each first: the system's caches of both files warm.
  StartOnce(minimal, minimalFolder);
  StartOnce(zandrek, folder);
  std::vector<double> minimalMs, zandrekMs, minimalPeak, zandrekPeak;
  bool failed = false;
  for (int run = 0; run < runs; ++run) {
    // In turn, each first every other time.
    for (int which = 0; which < 2; ++which) {
      const bool real = (which == 0) == (run % 2 == 1);
      const Start s = real ? StartOnce(zandrek, folder) : StartOnce(minimal, minimalFolder);
      if (s.ms < 0) failed = true;
      (real ? zandrekMs : minimalMs).push_back(s.ms);
      (real ? zandrekPeak : minimalPeak).push_back(static_cast<double>(s.peakWorkingSet) / (1024.0 * 1024.0));
    }
  }
  RemoveFolder(folder);
  if (failed) {
    std::fprintf(stderr, "a program did not show its window\n");
    return 1;
  }
  const double timeRatio = Median(zandrekMs) / Median(minimalMs);
  const double peakDifference = Median(zandrekPeak) - Median(minimalPeak);
  std::printf("== Start-up to idle with the window shown, median of %d, in turn\n", runs);
  std::printf("%-16s %10s %14s\n", "program", "start ms", "peak WS MB");
  std::printf("%-16s %10.1f %14.2f\n", "minimal window", Median(minimalMs), Median(minimalPeak));
  std::printf("%-16s %10.1f %14.2f\n", "Zandrek.exe", Median(zandrekMs), Median(zandrekPeak));
  std::printf("start-up ratio %.3f (target <= 1.15: %s); peak working set %+.2f MB (target within 2 MB: %s)\n",
              timeRatio, timeRatio <= 1.15 ? "holds" : "missed", peakDifference,
              peakDifference <= 2.0 ? "holds" : "missed");
  return 0;
}
