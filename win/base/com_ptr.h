#pragma once

#include <utility>

#include "win/base/handle.h"

namespace win {

// One reference to a COM object, let go on every way out: the one smart
// pointer of the Windows layer. How it comes by the reference is always
// said: Adopt takes over one the caller owns (a new object, an out
// parameter), AddReference shares an object the caller does not own and
// adds a reference of its own; Out() fills it from a call's out parameter.
// Copies add a reference each. An instrumented build counts the live ones.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  static ComPtr Adopt(Interface* object) { return ComPtr(object); }
  static ComPtr AddReference(Interface* object) {
    if (object != nullptr) object->AddRef();
    return ComPtr(object);
  }

  ComPtr(const ComPtr& other) : ComPtr(AddReference(other.object_)) {}
  ComPtr(ComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  Interface* Get() const { return object_; }
  Interface* operator->() const { return object_; }
  Interface& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

  void Reset() {
    if (object_ == nullptr) return;
    std::exchange(object_, nullptr)->Release();
    Count(-1);
  }
  // Hands the reference to the caller, as an out parameter does.
  Interface* Detach() {
    if (object_ != nullptr) Count(-1);
    return std::exchange(object_, nullptr);
  }

  // For a call that hands out a new reference through a pointer: the holder
  // is emptied first and owns what the call leaves there.
  class OutParameter {
   public:
    explicit OutParameter(ComPtr& owner) : owner_(owner) {}
    OutParameter(const OutParameter&) = delete;
    OutParameter& operator=(const OutParameter&) = delete;
    ~OutParameter() {
      if (owner_.object_ != nullptr) Count(+1);
    }
    operator Interface**() { return &owner_.object_; }
    operator void**() { return reinterpret_cast<void**>(&owner_.object_); }

   private:
    ComPtr& owner_;
  };
  OutParameter Out() {
    Reset();
    return OutParameter(*this);
  }

 private:
  explicit ComPtr(Interface* object) : object_(object) {
    if (object_ != nullptr) Count(+1);
  }
  static void Count([[maybe_unused]] long change) {
#ifdef TRINOKE_INSTRUMENTED
    detail::liveHandles[static_cast<int>(HandleKind::ComObject)] += change;
#endif
  }

  Interface* object_ = nullptr;
};

}  // namespace win
