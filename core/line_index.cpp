/*
 * Finds line starts by searching for CR LF pairs; Assign and Extend share one scan that appends
 * ascending offsets, which LineOf binary-searches.
 */
#include "core/line_index.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/byte_find.h"

namespace trinoke {

void LineIndex::Assign(std::string_view text) {
  starts_.assign(1, 0);
  tally_.Clear();
  Scan(text, 0);
}

void LineIndex::Extend(std::string_view text, std::size_t oldSize) {
  tally_.KeepBefore(oldSize);
  // Steps back one byte so an old final CR can pair with a new LF; an old final CR LF shows only
  // its LF here, so it isn't added twice.
  Scan(text, oldSize > 0 ? oldSize - 1 : 0);
}

void LineIndex::Truncate(std::size_t count, std::size_t size) noexcept {
  starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(count), starts_.end());
  size_ = size;
  tally_.KeepBefore(size);
}

void LineIndex::Scan(std::string_view text, std::size_t from) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("text too long to show");
  size_ = text.size();
  const char* const begin = text.data();
  std::size_t i = from;
  while (i + 1 < text.size()) {
    // The last byte is left out so that text[i + 1] exists.
    const char* const found = FindByte(begin + i, begin + text.size() - 1, '\r');
    if (found == nullptr) break;
    i = static_cast<std::size_t>(found - begin);
    if (text[i + 1] == '\n') {
      starts_.push_back(static_cast<std::uint32_t>(i + 2));
      i += 2;
    } else {
      ++i;
    }
  }
}

std::size_t LineIndex::LineOf(std::size_t offset) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

}  // namespace trinoke
