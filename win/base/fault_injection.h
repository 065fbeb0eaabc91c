#pragma once

namespace win {

// The places where an instrumented build can make one call fail on purpose,
// to prove that every error path reports once, gives everything back and
// leaves the program working.
enum class FaultPoint {
  None,
  GdiObject,       // a GDI object, memory DC or icon comes out empty
  Window,          // CreateWindowEx fails
  DayText,         // the memory for a day's text cannot be had
  FileRead,        // ReadFile fails
  FileOpen,        // CreateFile fails
  FileSize,        // GetFileSizeEx fails
  FileClose,       // CloseHandle fails (the file is closed all the same)
  RegistryKey,     // a registry key cannot be opened or made
  PictureCodec,    // an object of the imaging codecs (WIC) is not given
  Memory,          // operator new throws std::bad_alloc: every allocation of
                   // the program, the text's layout and the screen readers'
                   // provider included
  Clipboard,       // OpenClipboard, GlobalAlloc, GlobalLock or SetClipboardData
                   // fails while a copy is put on the clipboard
  Caret,           // CreateCaret fails
  Timer,           // SetTimer fails (an earlier timer of that id runs on)
  ErrorBox,        // MessageBoxA shows nothing and returns 0
  ComString,       // SysAllocStringLen gives no string
  ComArray,        // SafeArrayCreateVector gives no array
  SystemFunction,  // a system DLL or one of its functions is not found
};
inline constexpr int kFaultPoints = 18;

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
// "daytext 2", "read 1", "open 1", "size 1", "close 1", "registry 2",
// "codec 1", "memory 500", "clipboard 1", "caret 1", "timer 1",
// "messagebox 1", "bstr 1", "safearray 1", "function 3"), with an optional
// marker file created when it strikes. Only an instrumented exe reads it.
void ArmFromEnvironment();
#else
// The program as shipped: nothing is counted and nothing can be armed; the
// compiler takes the call out.
inline bool Strike(FaultPoint) { return false; }
#endif

}  // namespace faults
}  // namespace win
