#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace trinoke {

// Counts of a text's reading units (core/reading_units.h) kept at
// checkpoints, one every kTallyBlock bytes, so a count over the whole text
// is a sum of blocks plus two partial ones. They are found the first time
// someone counts that far and kept while the text only grows: each text's
// line index holds one, so they go with the text they count. Costs 16
// bytes a kind and block, 64 KB for the largest day.
struct UnitTally {
  static constexpr std::size_t kTallyBlock = std::size_t{1} << 16;
  // No byte at or after a checkpoint's block boundary plus this changes its
  // count: a character's length depends on the byte after it.
  static constexpr std::size_t kReach = 4;

  struct Checkpoint {
    std::size_t at = 0;        // a unit start at or before the block's boundary
    std::uint64_t before = 0;  // the units that start before it
  };
  // By kind: characters, words.
  std::array<std::vector<Checkpoint>, 2> points;

  // The same for UTF-8 text (core/utf8_reading_units.h), one every 16 KB
  // (1.3 MB for the largest day), where a word unit
  // may start inside a longer word (a piece of it, or a part of a link after
  // a '/'): a walk from the checkpoint goes on in that word.
  struct Utf8Checkpoint {
    std::size_t at = 0;
    std::uint64_t before = 0;
    std::size_t wordStart = 0;  // the word at holds, when at is inside one
    std::size_t wordEnd = 0;    // at or before at when it holds none
    bool link = false;
  };
  std::array<std::vector<Utf8Checkpoint>, 2> utf8Points;

  void Clear() noexcept {
    for (auto& kind : points) kind.clear();
    for (auto& kind : utf8Points) kind.clear();
  }
  // The text from size bytes on may have changed.
  void KeepBefore(std::size_t size) noexcept {
    for (auto& kind : points) {
      std::size_t keep = 0;
      while (keep < kind.size() && keep * kTallyBlock + kReach <= size) ++keep;
      kind.resize(keep);
    }
    // Whether a UTF-8 word ends may hang on bytes far after it (a scheme
    // that makes a run of letters an address), so none of those is kept.
    for (auto& kind : utf8Points) kind.clear();
  }
};

}  // namespace trinoke
