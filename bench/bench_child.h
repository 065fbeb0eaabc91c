#pragma once

// A benchmark measures each case in a process of its own, this program run
// again, so that a case a control cannot cope with is ended at its deadline
// and the run goes on, and so that each case's memory is its own.
#include <string>
#include <vector>

#include <windows.h>

namespace bench {

// Runs the program with the arguments; false when it did not finish within
// the deadline (it is then ended) or failed.
bool RunProgram(const std::string& program, const std::string& arguments, DWORD deadlineMs);

// This program, run again.
bool RunChild(const std::string& arguments, DWORD deadlineMs);

// A benchmark's command line: --short for the quick run CTest makes,
// --runs N for a child, and the rest as they stand.
struct Arguments {
  bool shortRun = false;
  int runs = 1;
  std::vector<std::string> rest;
};
Arguments ParseArguments(int argc, char** argv);

// A folder as one argument, quoted, without its last "\", which would
// escape the closing quote.
std::string FolderArgument(const std::string& folder);

}  // namespace bench
