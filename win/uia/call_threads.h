#pragma once

#include "win/base/win32.h"

namespace win::uia {

// UI Automation calls a provider that says it uses COM threading only on
// the thread of its window's apartment, so the view's text and layout are
// never read while that thread changes them. The tests' build counts every
// call of a provider's methods, and those that came on another thread, so
// a test (in this process or, through WM_GETOBJECT, in another) can tell.
#ifdef TRINOKE_INSTRUMENTED
struct ProviderCalls {
  long calls = 0;
  long elsewhere = 0;  // not on the thread of the provider's window
};
ProviderCalls CountedProviderCalls();
void CountProviderCall(DWORD windowThread);

// WM_GETOBJECT with this object id asks a box of the tests' build for the
// counts: wParam 0 for the calls, 1 for those on another thread.
inline constexpr LONG kProviderCallsObjectId = 0x54524B31;
#else
inline void CountProviderCall(DWORD) {}
#endif

}  // namespace win::uia
