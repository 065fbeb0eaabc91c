#pragma once

namespace win {

// The places where an instrumented build can make one call fail on purpose,
// to prove that every error path reports once, gives everything back and
// leaves the program working.
enum class FaultPoint {
  None,
  GdiObject,  // a GDI object, memory DC or icon comes out empty
  Window,     // CreateWindowEx fails
  DayText,    // the memory for a day's text cannot be had
  FileRead,   // ReadFile fails
};
inline constexpr int kFaultPoints = 5;

namespace faults {

#ifdef TRINOKE_INSTRUMENTED
// True for the call that is to fail: the n-th call at that point after
// Arm(point, n). Every call is counted, armed or not.
bool Strike(FaultPoint point);
// Makes the n-th call from now at that point fail, once; 0 disarms.
void Arm(FaultPoint point, long nth);
// Calls at that point so far.
long Calls(FaultPoint point);
// Whether the armed fault has struck.
bool Struck();
// Arms a fault from the variable TRINOKE_FAULT ("gdi 3", "window 1",
// "daytext 2", "read 1"), with an optional marker file created when it
// strikes. Only an instrumented exe reads it.
void ArmFromEnvironment();
#else
// The program as shipped: nothing is counted and nothing can be armed; the
// compiler takes the call out.
inline bool Strike(FaultPoint) { return false; }
#endif

}  // namespace faults
}  // namespace win
