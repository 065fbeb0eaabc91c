/*
 * Runs numbered parts of a job on several threads, keeping each part's exception in its own slot,
 * without a lock, until all are joined.
 */
#include "core/side_by_side.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace trinoke {

unsigned SideBySideThreads() {
  // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1.
  static const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostSideBySide);
  return threads;
}

void RunSideBySide(std::size_t parts, const std::function<void(std::size_t)>& part) {
  if (parts == 0) return;
  std::vector<std::exception_ptr> failures(parts);
  const auto guarded = [&part, &failures](std::size_t each) noexcept {
    try {
      part(each);
    } catch (...) {
      failures[each] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  std::size_t next = 1;
  for (; next < parts; ++next) {
    try {
      helpers.emplace_back(guarded, next);
    } catch (...) {
      break;  // no thread (or no memory for one) to be had: the rest here
    }
  }
  guarded(0);
  // If part 3 of 4 got no thread, next is still 3 and it runs here.
  for (; next < parts; ++next) guarded(next);
  for (std::thread& helper : helpers) helper.join();
  // The lowest-numbered failure wins; the others are dropped.
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace trinoke
