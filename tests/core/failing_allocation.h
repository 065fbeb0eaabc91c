#pragma once

#include <cstddef>

namespace trinoke::test {

// This test program's operator new can be made to fail: the allocation
// `count` allocations from now (0: the next one) throws std::bad_alloc,
// once, so each allocation of an operation can be failed in turn.
void FailAllocationAfter(std::size_t count);
// No allocation fails any more; tells whether the one armed did.
bool StopFailingAllocations();

}  // namespace trinoke::test
