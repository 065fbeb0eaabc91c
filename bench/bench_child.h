#pragma once

// A benchmark measures each case in a process of its own, this program run
// again, so that a case a control cannot cope with is ended at its deadline
// and the run goes on, and so that each case's memory is its own.
#include <windows.h>
#include <string>

namespace bench {

// Runs the program with the arguments; false when it did not finish within
// the deadline (it is then ended) or failed.
bool RunProgram(const std::string& program, const std::string& arguments, DWORD deadlineMs);

// This program, run again.
bool RunChild(const std::string& arguments, DWORD deadlineMs);

// A folder as one argument, quoted, without its last "\", which would
// escape the closing quote.
std::string FolderArgument(const std::string& folder);

}  // namespace bench
