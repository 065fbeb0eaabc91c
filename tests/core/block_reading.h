#pragma once

#include "core/processor_features.h"

namespace trinoke {

// The kernels' blocks read with SSE2 alone, or with the widest vectors the
// processor has, while it lives.
class BlockReading {
 public:
  explicit BlockReading(bool sse2Only) { ReadBlocksWithSse2Only(sse2Only); }
  BlockReading(const BlockReading&) = delete;
  BlockReading& operator=(const BlockReading&) = delete;
  ~BlockReading() { ReadBlocksWithSse2Only(false); }
};

}  // namespace trinoke
