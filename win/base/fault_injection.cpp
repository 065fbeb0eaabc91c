/*
 * Counts the calls at each fault point and makes one chosen call report failure; all of it is
 * compiled only with TRINOKE_INSTRUMENTED. Arm turns a relative position into an absolute call
 * count, which Strike compares with the running count. The replaced operator new also goes through
 * Strike, so allocations share the single armed fault with the other points.
 */
#include "win/base/fault_injection.h"

#ifdef TRINOKE_INSTRUMENTED

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "win/base/win32.h"

namespace win::faults {
namespace {

long calls[kFaultPoints] = {};
FaultPoint armedPoint = FaultPoint::None;
long armedAt = 0;  // the call count at which it strikes
bool struck = false;
std::string markerFile;

int Index(FaultPoint point) { return static_cast<int>(point); }

}  // namespace

bool Strike(FaultPoint point) {
  const long call = ++calls[Index(point)];
  if (point != armedPoint || call != armedAt) return false;
  armedPoint = FaultPoint::None;
  struck = true;
  if (!markerFile.empty()) {
    // A raw handle, because an OwnedFile would itself call Strike and add to the FileOpen count.
    HANDLE marker = CreateFileA(markerFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
  }
  return true;
}

void Arm(FaultPoint point, long nth) {
  struck = false;
  armedPoint = nth > 0 ? point : FaultPoint::None;
  // With 7 calls already counted, nth 3 gives 10, and the call that raises the count to 10
  // strikes.
  armedAt = calls[Index(point)] + nth;
}

long Calls(FaultPoint point) { return calls[Index(point)]; }

bool Struck() { return struck; }

void ArmFromEnvironment() {
  char text[512] = {};
  const DWORD length = GetEnvironmentVariableA("TRINOKE_FAULT", text, sizeof text);
  // 0 means unset or empty; a value too long for the buffer returns the size it needs instead.
  if (length == 0 || length >= sizeof text) return;
  struct Named {
    const char* name;
    FaultPoint point;
  };
  static constexpr Named kNames[] = {
      {"gdi", FaultPoint::GdiObject},      {"window", FaultPoint::Window},          {"daytext", FaultPoint::DayText},
      {"read", FaultPoint::FileRead},      {"open", FaultPoint::FileOpen},          {"size", FaultPoint::FileSize},
      {"close", FaultPoint::FileClose},    {"registry", FaultPoint::RegistryKey},   {"codec", FaultPoint::PictureCodec},
      {"memory", FaultPoint::Memory},      {"clipboard", FaultPoint::Clipboard},    {"caret", FaultPoint::Caret},
      {"timer", FaultPoint::Timer},        {"messagebox", FaultPoint::ErrorBox},    {"bstr", FaultPoint::ComString},
      {"safearray", FaultPoint::ComArray}, {"function", FaultPoint::SystemFunction}};
  char* rest = nullptr;
  const char* name = strtok_s(text, " ", &rest);
  const char* nth = strtok_s(nullptr, " ", &rest);
  // With no delimiters the whole remainder is taken, so the marker path may contain spaces.
  const char* marker = strtok_s(nullptr, "", &rest);
  if (name == nullptr || nth == nullptr) return;
  for (const Named& known : kNames) {
    if (std::strcmp(known.name, name) != 0) continue;
    // Stored before arming, since copying a long path allocates and would otherwise count towards
    // nth at the Memory point.
    markerFile = marker != nullptr ? marker : "";
    Arm(known.point, std::atol(nth));
  }
}

}  // namespace win::faults

// Every allocation of an instrumented program is a call at the Memory
// point. The library's nothrow, sized and array forms come through these.
namespace {

void* Allocate(std::size_t size) {
  if (win::faults::Strike(win::FaultPoint::Memory)) throw std::bad_alloc();
  // malloc(0) may return null, which would be mistaken for exhausted memory.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

#endif
