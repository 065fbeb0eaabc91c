#pragma once

namespace trinoke {

// A kernel's blocks read with SSE2 alone, or with the widest vectors the
// processor has, while it lives: useSse2Only is the kernel's switch for the
// tests (ReadUtf8BlocksWithSse2Only, CountWordsWithSse2Only,
// SkipPlainCharactersWithSse2Only).
template <void (*useSse2Only)(bool)>
class BlockReadingWith {
 public:
  explicit BlockReadingWith(bool sse2Only) { useSse2Only(sse2Only); }
  BlockReadingWith(const BlockReadingWith&) = delete;
  BlockReadingWith& operator=(const BlockReadingWith&) = delete;
  ~BlockReadingWith() { useSse2Only(false); }
};

}  // namespace trinoke
