#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace test_texts {

// The huge days a text box is given by its tests and by the benchmark that
// times it: a single line of megabytes, and megabytes of short lines.
struct HugeDay {
  const char* name;
  std::size_t bytes;
  bool singleLine;     // else lines of 98 bytes with their CR LF
  bool forSystemEdit;  // EDIT takes minutes for the others
  bool inShortRun;     // the benchmark's short run
};
std::span<const HugeDay> HugeDays();

// The day's text: Shift-JIS, CR LF between its lines, at least its bytes
// long.
std::string TextOf(const HugeDay& day);

}  // namespace test_texts
