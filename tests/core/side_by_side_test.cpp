#include "core/side_by_side.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace trinoke {
namespace {

TEST(SideBySide, EveryPartRunsOnceAndPartZeroOnTheCallingThread) {
  for (const std::size_t parts : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{4}, std::size_t{9}}) {
    SCOPED_TRACE(parts);
    std::vector<std::atomic<int>> runs(parts);
    std::thread::id first;
    RunSideBySide(parts, [&](std::size_t part) {
      if (part == 0) first = std::this_thread::get_id();
      ++runs[part];
    });
    for (std::size_t part = 0; part < parts; ++part) {
      EXPECT_EQ(runs[part].load(), 1) << "part " << part;
    }
    if (parts > 0) {
      EXPECT_EQ(first, std::this_thread::get_id());
    }
  }
}

// A part that fails on a thread of its own must reach the caller as its
// exception, once every other part has ended, rather than end the program.
TEST(SideBySide, AFailingPartIsThrownToTheCallerAfterEveryPartHasEnded) {
  for (const std::size_t failing : {std::size_t{0}, std::size_t{2}}) {
    SCOPED_TRACE(failing);
    std::atomic<int> ended{0};
    EXPECT_THROW(RunSideBySide(4,
                               [&](std::size_t part) {
                                 if (part == failing) throw std::length_error("part");
                                 ++ended;
                               }),
                 std::length_error);
    EXPECT_EQ(ended.load(), 3);
  }
}

TEST(SideBySide, ThreadsAreBetweenOneAndTheMost) {
  EXPECT_GE(SideBySideThreads(), 1u);
  EXPECT_LE(SideBySideThreads(), kMostSideBySide);
}

}  // namespace
}  // namespace trinoke
