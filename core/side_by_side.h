#pragma once

#include <cstddef>
#include <functional>

namespace trinoke {

// A long read of a day (a first count, a search that finds nothing) is shared
// among at most this many threads, the calling one among them: a screen
// reader's call should not take every processor its user works with.
inline constexpr unsigned kMostSideBySide = 4;

// How many threads a long read may use here: the processors, at most
// kMostSideBySide, and at least one.
unsigned SideBySideThreads();

// Runs part(0) to part(parts - 1) and returns when every one has ended: part 0
// on the calling thread, each other on a thread of its own while one can be
// had, the rest on the calling thread. The first exception a part throws is
// thrown again here, after every thread has ended, so a failing part can
// neither end the program nor leave a thread reading a text that is gone.
void RunSideBySide(std::size_t parts, const std::function<void(std::size_t)>& part);

}  // namespace trinoke
