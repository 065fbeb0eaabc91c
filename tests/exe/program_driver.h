#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/exe/sandbox.h"
#include "win/base/win32.h"

namespace exe_test {

inline constexpr std::chrono::milliseconds kDeadline{10000};

// The top-left corner of each control in the main window's client area, as
// the window definition places it.
namespace at {
inline constexpr POINT kLabel4{16, 8};
inline constexpr POINT kD1{80, 8};
inline constexpr POINT kW1{176, 8};
inline constexpr POINT kLabel5{16, 176};
inline constexpr POINT kD2{80, 176};
inline constexpr POINT kW2{176, 176};
inline constexpr POINT kLabel2{16, 288};
inline constexpr POINT kD3{80, 288};
inline constexpr POINT kW3{176, 288};
inline constexpr POINT kPrevious{88, 392};
inline constexpr POINT kNext{120, 392};
inline constexpr POINT kMemo1{16, 24};
inline constexpr POINT kMemo2{16, 192};
inline constexpr POINT kMemo3{16, 304};
inline constexpr POINT kClose{255, 392};
}  // namespace at

// Polls the condition until it holds or the deadline passes; the test's own
// messages are dispatched meanwhile.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline = kDeadline);

// Keys and mouse buttons through the system's input queue, as a user's
// arrive: they go to the foreground window.
enum Modifiers : unsigned { kNoModifier = 0, kShift = 1, kAlt = 2, kControl = 4 };
void PressKey(WORD virtualKey, unsigned modifiers = kNoModifier);
void ClickAt(POINT screen);
void DoubleClickAt(POINT screen);
// The left button pressed there and held, the pointer moved with it held,
// and the button let go: a drag in steps.
void PressButtonAt(POINT screen);
void MoveHeldButtonTo(POINT screen);
void ReleaseButtonAt(POINT screen);

// WM_GETTEXT, which also reaches into another process's edit controls.
std::string TextOf(HWND window);
std::string ClassOf(HWND window);
// A child's window rectangle in its parent's client coordinates.
RECT BoundsInParent(HWND child);
POINT CentreOnScreen(HWND window);
// For failure messages: the window's class, place and text.
std::string Describe(HWND window);

// What a message box shows.
struct BoxContents {
  std::vector<std::string> texts;  // the non-empty static texts
  bool hasIcon = false;
  std::vector<HWND> buttons;  // the visible ones
};
BoxContents ContentsOf(HWND box);

// CreateProcessA, tried again a few times: Wine now and then fails to start
// a process while many others start beside it (the suite runs in parallel),
// and a few more tries tell that from a real fault. False when no try
// started it, with the last try's error.
bool StartProcess(const char* application, std::string commandLine, DWORD flags, const char* folder,
                  STARTUPINFOA startup, PROCESS_INFORMATION& process, DWORD& error);

// One run of the sandbox's copy of the program, started as its own process.
// The process is ended when the object goes, should the test not have
// closed it: by WM_CLOSE, or killed when that does not end it in time.
class Program {
 public:
  // showWindow, when given, goes to the program in STARTUPINFO.
  explicit Program(const Sandbox& sandbox, std::optional<WORD> showWindow = std::nullopt);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();

  // The process's id, as failure messages name it.
  DWORD Id() const { return process_.dwProcessId; }
  bool IsRunning() const;
  bool WaitForExit(std::chrono::milliseconds deadline = kDeadline) const;
  // STILL_ACTIVE while it runs; 0 after the main window closed.
  DWORD ExitCode() const;

  // The process's top-level window captioned "Trinoke" that is not a dialog
  // box, shown or not; nullptr while there is none.
  HWND FindMainWindow() const;
  // The process's dialog box (#32770), whatever its caption.
  HWND FindMessageBox() const;
  // Waits until the main window is shown; throws when it is not in time.
  HWND ShownMainWindow() const;

  // The main window's child whose top-left corner lies there; throws when
  // there is none.
  HWND ControlAt(POINT clientTopLeft) const;
  std::vector<HWND> Controls() const;

  // The window with the keyboard focus in the program's thread.
  HWND Focus() const;
  // Waits until the focus is on the control and its window is the
  // foreground one: keys pressed next are queued for the foreground
  // window's thread as they are sent, so a box focused in a window not yet
  // activated would not get them. Gives up early when the program has
  // ended.
  testing::AssertionResult FocusComesTo(HWND control) const;
  // Brings the main window to the foreground, so that keys reach it.
  void Activate() const;

 private:
  bool Owns(HWND window) const;

  PROCESS_INFORMATION process_{};
};

// The main window and the controls the tests talk to, found by where the
// window definition puts them.
struct MainWindow {
  MainWindow(const Program& program, HWND main);

  HWND window;
  HWND d1, d2, d3;
  HWND w1, w2, w3;
  HWND memo1, memo2, memo3;
  HWND previous, next, close;
};

}  // namespace exe_test
