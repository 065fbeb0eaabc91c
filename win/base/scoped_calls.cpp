#include "win/base/scoped_calls.h"

#include <objbase.h>

#include "win/base/system_function.h"

namespace win {
namespace {

// COM is loaded with the first picture: a window without one never needs it.
auto* CoInitializeExFunction() {
  static auto* const function = SystemFunction<HRESULT WINAPI(LPVOID, DWORD)>("ole32.dll", "CoInitializeEx");
  return function;
}

auto* CoUninitializeFunction() {
  static auto* const function = SystemFunction<void WINAPI()>("ole32.dll", "CoUninitialize");
  return function;
}

}  // namespace

ComScope::ComScope() {
  if (CoInitializeExFunction() == nullptr || CoUninitializeFunction() == nullptr) return;
  const HRESULT result = CoInitializeExFunction()(nullptr, COINIT_APARTMENTTHREADED);
  // S_FALSE: already initialised on this thread, which still wants its own
  // CoUninitialize.
  initialised_ = SUCCEEDED(result);
  usable_ = initialised_ || result == RPC_E_CHANGED_MODE;
}

ComScope::~ComScope() {
  if (initialised_) CoUninitializeFunction()();
}

}  // namespace win
