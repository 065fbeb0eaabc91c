#pragma once

#include <chrono>
#include <functional>

namespace test_support {

// Dispatches this thread's messages until the condition holds or the
// deadline passes; returns whether the condition held. Tests wait for what
// they expect this way, never for a fixed time.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::milliseconds(10000));

// Dispatches what is queued now.
void PumpPending();

}  // namespace test_support
