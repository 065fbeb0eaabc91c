#pragma once

#include <type_traits>
#include <utility>

#include "win/base/fault_injection.h"
#include "win/base/win32.h"

namespace win {

// The kinds of Windows objects the program owns. An instrumented build
// counts the live ones of each kind, so a test can tell that an error path
// gave everything back even where the system reports no counts (Wine).
enum class HandleKind { GdiObject, MemoryDc, Icon, RegistryKey, File, ComObject, GlobalMemory, Menu };
inline constexpr int kHandleKinds = 8;

#ifdef TRINOKE_INSTRUMENTED
namespace detail {
inline long liveHandles[kHandleKinds] = {};
}
inline long LiveHandles(HandleKind kind) { return detail::liveHandles[static_cast<int>(kind)]; }
#endif

// One owned Windows object: the handle and how it is given back, in one
// move-only holder, so no path, normal or thrown, leaves it behind. Traits
// name the handle's type, its empty value, its kind and its deleter; traits
// whose calls give "none" in a second form too (files: a null handle beside
// INVALID_HANDLE_VALUE) say which with IsNone, and the holder keeps the
// empty value for it.
template <typename Traits>
class Handle {
 public:
  using Type = typename Traits::Type;

  Handle() = default;
  // Takes over an object just made. In an instrumented build an armed
  // fault can take its place: the object is given back at once and the
  // holder stays empty, as if the system had failed to make it.
  explicit Handle(Type raw) : raw_(Adopted(raw)) {
    if (!*this) return;
    if constexpr (Traits::kFaultPoint != FaultPoint::None) {
      if (faults::Strike(Traits::kFaultPoint)) {
        Traits::Delete(raw_);
        raw_ = Traits::Empty();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return;
      }
    }
    Count(+1);
  }
  Handle(Handle&& other) noexcept : raw_(std::exchange(other.raw_, Traits::Empty())) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Reset();
      raw_ = std::exchange(other.raw_, Traits::Empty());
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { Reset(); }

  Type Get() const { return raw_; }
  explicit operator bool() const { return raw_ != Traits::Empty(); }
  Type operator->() const { return raw_; }

  void Reset() {
    if (!*this) return;
    Traits::Delete(std::exchange(raw_, Traits::Empty()));
    Count(-1);
  }

  // Gives the object back now and tells whether that worked: closing a file
  // can fail, which a destructor cannot report.
  bool Close() {
    if (!*this) return true;
    Count(-1);
    return Traits::Delete(std::exchange(raw_, Traits::Empty()));
  }

  // Hands the object over to the system, which gives it back from then on
  // (the clipboard its data): the holder forgets it and is empty.
  [[nodiscard]] Type Release() {
    if (*this) Count(-1);
    return std::exchange(raw_, Traits::Empty());
  }

  // For a call that hands out a new object through a pointer: the holder
  // is emptied first and owns what the call leaves there.
  class OutParameter {
   public:
    explicit OutParameter(Handle& owner) : owner_(owner) {}
    OutParameter(const OutParameter&) = delete;
    OutParameter& operator=(const OutParameter&) = delete;
    ~OutParameter() {
      owner_.raw_ = Adopted(owner_.raw_);
      if (owner_) owner_.Count(+1);
    }
    operator Type*() { return &owner_.raw_; }
    // For COM's void** out-parameters; a HANDLE is a void* already.
    operator void**() requires(!std::is_same_v<Type, void*>) { return reinterpret_cast<void**>(&owner_.raw_); }

   private:
    Handle& owner_;
  };
  OutParameter Out() {
    Reset();
    return OutParameter(*this);
  }

 private:
  static Type Adopted(Type raw) {
    if constexpr (requires(Type value) { Traits::IsNone(value); }) {
      if (Traits::IsNone(raw)) return Traits::Empty();
    }
    return raw;
  }

  static void Count([[maybe_unused]] long change) {
#ifdef TRINOKE_INSTRUMENTED
    detail::liveHandles[static_cast<int>(Traits::kKind)] += change;
#endif
  }

  Type raw_ = Traits::Empty();
};

// Traits of a handle whose empty value is null, given back by `release`.
template <typename Object, HandleKind kind, FaultPoint faultPoint, auto release>
struct NullEmptyTraits {
  using Type = Object;
  static constexpr HandleKind kKind = kind;
  static constexpr FaultPoint kFaultPoint = faultPoint;
  static Type Empty() { return nullptr; }
  static bool Delete(Type object) { return release(object); }
};

inline bool DeleteGdiObject(HGDIOBJ object) { return DeleteObject(object) != FALSE; }
inline bool DeleteMemoryDc(HDC dc) { return DeleteDC(dc) != FALSE; }
inline bool DeleteIcon(HICON icon) { return DestroyIcon(icon) != FALSE; }
inline bool CloseKey(HKEY key) { return RegCloseKey(key) == ERROR_SUCCESS; }
inline bool FreeGlobalMemory(HGLOBAL memory) { return GlobalFree(memory) == nullptr; }
inline bool DestroyMenuHandle(HMENU menu) { return DestroyMenu(menu) != FALSE; }

template <typename Object>
using GdiObjectTraits = NullEmptyTraits<Object, HandleKind::GdiObject, FaultPoint::GdiObject, &DeleteGdiObject>;

// CreateFile's failure is INVALID_HANDLE_VALUE, not a null handle; a null
// handle is no file either, and is held as INVALID_HANDLE_VALUE.
struct FileTraits {
  using Type = HANDLE;
  static constexpr HandleKind kKind = HandleKind::File;
  static constexpr FaultPoint kFaultPoint = FaultPoint::FileOpen;
  static Type Empty() { return INVALID_HANDLE_VALUE; }
  static bool IsNone(Type file) { return file == nullptr; }
  static bool Delete(Type file) { return CloseHandle(file) != FALSE; }
};

using OwnedFont = Handle<GdiObjectTraits<HFONT>>;
using OwnedBrush = Handle<GdiObjectTraits<HBRUSH>>;
using OwnedBitmap = Handle<GdiObjectTraits<HBITMAP>>;
using OwnedMemoryDc = Handle<NullEmptyTraits<HDC, HandleKind::MemoryDc, FaultPoint::GdiObject, &DeleteMemoryDc>>;
using OwnedIcon = Handle<NullEmptyTraits<HICON, HandleKind::Icon, FaultPoint::GdiObject, &DeleteIcon>>;
using OwnedKey = Handle<NullEmptyTraits<HKEY, HandleKind::RegistryKey, FaultPoint::RegistryKey, &CloseKey>>;
using OwnedFile = Handle<FileTraits>;
// Memory for the clipboard, until SetClipboardData takes it (Release).
using OwnedGlobalMemory =
    Handle<NullEmptyTraits<HGLOBAL, HandleKind::GlobalMemory, FaultPoint::Clipboard, &FreeGlobalMemory>>;
using OwnedMenu = Handle<NullEmptyTraits<HMENU, HandleKind::Menu, FaultPoint::None, &DestroyMenuHandle>>;
// COM objects have a holder of their own: win/base/com_ptr.h.

}  // namespace win
