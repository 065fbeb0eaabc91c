#pragma once

#include <cstddef>
#include <string_view>

namespace trinoke {

// Two bytes a match of a search must hold at a fixed distance: the first
// bytes of two of its characters, each in one of two values (a Latin letter
// in either case). The search looks for them before it reads characters,
// as memchr looks for one byte: 16 places at a time.
struct BytePair {
  std::size_t offset = 0;    // of the first, from the start of a match
  std::size_t distance = 0;  // from the first to the second
  unsigned char first[2] = {0, 0};
  unsigned char second[2] = {0, 0};
  bool secondIsRarer = false;  // which one to look for first
};

inline constexpr std::size_t kNoPair = static_cast<std::size_t>(-1);

// The least start in [from, last] where the pair stands, or kNoPair; the
// text holds last + offset + distance.
std::size_t NextPairStart(std::string_view text, std::size_t from, std::size_t last, const BytePair& pair);
// The greatest start in [first, from] where the pair stands, or kNoPair.
std::size_t PreviousPairStart(std::string_view text, std::size_t first, std::size_t from, const BytePair& pair);

}  // namespace trinoke
