#pragma once

#include <exception>
#include <utility>

namespace trinoke {

// Runs an action when its scope is left by an exception, and only then.
// What the action itself raises is dropped: the error already on its way
// out is the one the user is told about.
template <typename Action>
class OnError {
 public:
  explicit OnError(Action action) : action_(std::move(action)), errorsBefore_(std::uncaught_exceptions()) {}
  OnError(const OnError&) = delete;
  OnError& operator=(const OnError&) = delete;
  ~OnError() {
    if (std::uncaught_exceptions() <= errorsBefore_) return;
    try {
      action_();
    } catch (...) {  // NOLINT(bugprone-empty-catch): see above
    }
  }

 private:
  Action action_;
  int errorsBefore_;
};

}  // namespace trinoke
