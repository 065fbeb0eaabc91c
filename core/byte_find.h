#pragma once

#include <cstddef>

namespace trinoke {

// The first `byte` in [begin, end), or nullptr. What every day's reading
// scans for (line ends, Ctrl+Z, NUL): the C library's memchr of the
// program's runtime under Wine reads a byte at a time, which was a third of
// a step's time on a large day, so the scan is the program's own.
const char* FindByte(const char* begin, const char* end, char byte);

// The first byte in [begin, end) that is either `one` or `other`, or
// nullptr: two searches in one reading of the bytes.
const char* FindEitherByte(const char* begin, const char* end, char one, char other);

}  // namespace trinoke
