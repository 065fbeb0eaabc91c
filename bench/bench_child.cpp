/*
 * Starts a process, waits for it up to a deadline and reports success just for a finish in time
 * with exit code 0. A program that cannot be started ends the whole benchmark with code 2 instead.
 */
#include "bench_child.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

bool RunProgram(const std::string& program, const std::string& arguments, DWORD deadlineMs) {
  std::string commandLine = "\"" + program + "\" " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "cannot start %s\n", program.c_str());
    std::exit(2);
  }
  const bool finished = WaitForSingleObject(process.hProcess, deadlineMs) == WAIT_OBJECT_0;
  if (!finished) {
    TerminateProcess(process.hProcess, 1);
    // TerminateProcess returns before the process is gone; the wait, at most five seconds, lets it
    // end before the next case starts.
    WaitForSingleObject(process.hProcess, 5000);
  }
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return finished && code == 0;
}

bool RunChild(const std::string& arguments, DWORD deadlineMs) {
  char self[MAX_PATH + 1] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  return RunProgram(self, arguments, deadlineMs);
}

// "--runs 0" or "--runs x" gives 1 run; a last "--runs" without a number goes to rest.
Arguments ParseArguments(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--short") == 0)
      arguments.shortRun = true;
    else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      arguments.runs = std::max(1, std::atoi(argv[++i]));
    else
      arguments.rest.push_back(argv[i]);
  }
  return arguments;
}

std::string FolderArgument(const std::string& folder) {
  std::string argument = " \"";
  argument.append(folder, 0, folder.empty() || folder.back() != '\\' ? folder.size() : folder.size() - 1);
  argument += '"';
  return argument;
}

}  // namespace bench
