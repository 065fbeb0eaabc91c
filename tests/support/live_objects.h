#pragma once

#include <array>
#include <cstddef>
#include <ostream>

#include "win/base/handle.h"

namespace test_support {

// The Windows objects the program's holders own right now, kind by kind, as
// the tests' build counts them. Unlike the system's own counts they are real
// under Wine too.
struct LiveObjects {
  std::array<long, win::kHandleKinds> counts{};

  friend bool operator==(const LiveObjects&, const LiveObjects&) = default;
};
LiveObjects CountLiveObjects();
void PrintTo(const LiveObjects& live, std::ostream* out);

// The bytes in use in every heap of the process.
std::size_t BusyHeapBytes();

}  // namespace test_support
