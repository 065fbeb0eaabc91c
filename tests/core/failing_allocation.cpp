#include "tests/core/failing_allocation.h"

#include <cstdlib>
#include <new>

namespace {

// One thread allocates while an allocation is armed, so plain variables do.
bool armed = false;
bool struck = false;
std::size_t allocationsLeft = 0;

void* Allocate(std::size_t size) {
  if (armed) {
    if (allocationsLeft == 0) {
      armed = false;
      struck = true;
      throw std::bad_alloc();
    }
    --allocationsLeft;
  }
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

namespace trinoke::test {

void FailAllocationAfter(std::size_t count) {
  allocationsLeft = count;
  struck = false;
  armed = true;
}

bool StopFailingAllocations() {
  armed = false;
  return struck;
}

}  // namespace trinoke::test

// The plain forms; the library's nothrow and sized forms call these.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
