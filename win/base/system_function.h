#pragma once

#include "win/base/fault_injection.h"
#include "win/base/win32.h"

namespace win {

// A function of a system DLL, loaded from the system folder on first use:
// a start that never needs it (no picture, the settings file beside the
// program) does not pay for loading the DLL. nullptr when it is not there.
template <typename Function>
Function* SystemFunction(const char* dll, const char* name) {
  if (faults::Strike(FaultPoint::SystemFunction)) return nullptr;
  HMODULE module = LoadLibraryExA(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) return nullptr;
  // The DLL stays loaded for the rest of the run, as an import would.
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace win
