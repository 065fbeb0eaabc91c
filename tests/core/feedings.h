#pragma once

#include <algorithm>
#include <cstddef>

namespace trinoke::test {

// The ways the tables split a file into the pieces the reader is fed: whole,
// in pieces of a few bytes that cut marks, characters and line ends, and
// with empty pieces between.
struct Feeding {
  const char* name;
  std::size_t pieceSize;  // 0: the whole file at once
  bool emptyFeedsBetween;
};

inline constexpr Feeding kFeedings[] = {
    {"whole", 0, false},
    {"1 byte", 1, false},
    {"2 bytes", 2, false},
    {"3 bytes", 3, false},
    {"5 bytes", 5, false},
    {"7 bytes", 7, false},
    {"1 byte, empty feeds between", 1, true},
};

// How far each piece reaches into a file of the size.
inline std::size_t PieceSize(const Feeding& feeding, std::size_t fileSize) {
  return feeding.pieceSize == 0 ? std::max<std::size_t>(fileSize, 1) : feeding.pieceSize;
}

}  // namespace trinoke::test
