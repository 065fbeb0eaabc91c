#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace trinoke {

// An allocator whose elements made without a value are left unwritten: a
// vector of them grows by resize() without writing the new room, so that
// threads side by side each write their own part of it, touching its fresh
// memory themselves (a page fault each 4 KB, several times dearer under
// Wine than natively) instead of one thread zeroing it all first.
template <class T>
struct UnwrittenAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnwrittenAllocator<U>;
  };
  UnwrittenAllocator() = default;
  template <class U>
  UnwrittenAllocator(const UnwrittenAllocator<U>& /*other*/) noexcept {}  // NOLINT: converts as allocators do

  template <class U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Arguments>
  void construct(U* place, Arguments&&... arguments) {
    ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
  }
};

// The starts of the display lines of one text line, in order: millions for
// a long line, written side by side.
using DisplayLineStarts = std::vector<std::size_t, UnwrittenAllocator<std::size_t>>;

}  // namespace trinoke
