#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/unit_tally.h"

namespace trinoke {

// Where the lines of a text start. Lines are separated by CR LF; a lone CR
// or LF is a byte of its line. A text always has at least one line, and a
// text ending in CR LF has an empty last line.
class LineIndex {
 public:
  LineIndex() = default;

  void Assign(std::string_view text);
  // The text grew at its end from oldSize bytes (a CR at the old end may
  // pair with an LF that came with the new bytes).
  void Extend(std::string_view text, std::size_t oldSize);

  // Back to the first count lines of a text of size bytes, as before an
  // Extend that failed.
  void Truncate(std::size_t count, std::size_t size) noexcept;

  std::size_t Count() const { return starts_.size(); }
  std::size_t Start(std::size_t line) const { return starts_[line]; }
  // Just before the line's CR LF.
  std::size_t End(std::size_t line) const { return line + 1 < starts_.size() ? starts_[line + 1] - 2 : size_; }
  // The line that holds offset; an offset inside a CR LF belongs to the line
  // before it.
  std::size_t LineOf(std::size_t offset) const;

  // The reading units counted so far in this text, kept with it and
  // forgotten where it changes; filled in by the reading units' walks.
  UnitTally& Tally() const { return tally_; }

 private:
  void Scan(std::string_view text, std::size_t from);

  // 32-bit offsets halve the index of a text of many short lines.
  std::vector<std::uint32_t> starts_{0};
  std::size_t size_ = 0;
  mutable UnitTally tally_;
};

}  // namespace trinoke
