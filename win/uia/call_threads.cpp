#include "win/uia/call_threads.h"

#ifdef TRINOKE_INSTRUMENTED
namespace win::uia {
namespace {

// Calls may come on any thread (that is what is counted), so the counts
// change only by interlocked steps.
LONG calls = 0;
LONG elsewhere = 0;

}  // namespace

ProviderCalls CountedProviderCalls() {
  return {InterlockedCompareExchange(&calls, 0, 0), InterlockedCompareExchange(&elsewhere, 0, 0)};
}

void CountProviderCall(DWORD windowThread) {
  InterlockedIncrement(&calls);
  if (GetCurrentThreadId() != windowThread) InterlockedIncrement(&elsewhere);
}

}  // namespace win::uia
#endif
