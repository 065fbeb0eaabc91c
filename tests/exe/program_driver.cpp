/*
 * Starts a program as a separate process, finds its windows and drives it with injected keys and
 * mouse events, as a person at the desk would. Launching runs through StartProcess into one
 * PROCESS_INFORMATION, whose process id, thread id and handle the later window, focus and exit
 * queries use. Window handles are looked up afresh on request rather than stored in Program, since
 * the other process may create or destroy windows at any moment. Its reactions come later than the
 * input that caused them, so callers send input and then poll with WaitUntil. Input goes wherever
 * the desktop's foreground and pointer are, so Activate or FocusComesTo belongs before PressKey.
 */
#include "tests/exe/program_driver.h"

#include <algorithm>
#include <stdexcept>

#include "core/texts.h"
#include "tests/support/key_input.h"
#include "tests/support/message_pump.h"

namespace exe_test {
namespace {

// A message to a hung program must not hang the test.
constexpr UINT kMessageTimeout = 5000;
constexpr char kDialogClass[] = "#32770";

// The top-level windows, front to back, as one list taken at once. Not
// FindWindowEx from the window found before: Wine 10's server walks on from
// that window's place among its siblings, and a window being destroyed has
// already left them (the message box the program is closing), so the walk
// never ends and every program of the prefix hangs.
BOOL CALLBACK CollectTopLevel(HWND window, LPARAM windows) {
  reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
  return TRUE;
}

// A snapshot: a window listed here may be gone by the time a caller asks about it, so the callers'
// checks must cope with a dead handle.
std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// Another program's caption as the system keeps it: no message is sent, so
// a program busy with a large day does not hold the test up.
std::string CaptionOf(HWND window) {
  // Zero-filled, so a failed call yields an empty string; a caption longer than 255 bytes comes
  // back cut.
  char caption[256] = {};
  GetWindowTextA(window, caption, sizeof caption);
  return caption;
}

// SendInput reports how many events it queued. A smaller number means that input was blocked, and
// throwing here stops the test from waiting for a reaction to keys or clicks that did not arrive.
void Send(std::vector<INPUT>& inputs) {
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  if (sent != inputs.size()) throw std::runtime_error("SendInput did not take every event");
}

using test_support::KeyInput;

// Absolute positions are in 1/65536 of the primary screen; aiming at the
// middle of the pixel lands on it whichever way the system rounds.
INPUT MouseInput(POINT screen, DWORD buttons) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  const long long width = GetSystemMetrics(SM_CXSCREEN);
  const long long height = GetSystemMetrics(SM_CYSCREEN);
  // With a width of 1920, pixel 100 gives 201 * 65536 / 3840 = 3430, and 3430 * 1920 / 65536 is
  // 100.49, inside pixel 100 again. The long long arithmetic keeps the product from overflowing a
  // 32-bit LONG at large coordinates.
  input.mi.dx = static_cast<LONG>((2LL * screen.x + 1) * 65536 / (2 * width));
  input.mi.dy = static_cast<LONG>((2LL * screen.y + 1) * 65536 / (2 * height));
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
  return input;
}

// One move, then a press and a release per click: two clicks make five events. They go in a single
// SendInput call, so no other input comes between them and the clicks of a double-click follow one
// another without a pause.
void SendClicks(POINT screen, int clicks) {
  std::vector<INPUT> inputs{MouseInput(screen, 0)};
  for (int i = 0; i < clicks; ++i) {
    inputs.push_back(MouseInput(screen, MOUSEEVENTF_LEFTDOWN));
    inputs.push_back(MouseInput(screen, MOUSEEVENTF_LEFTUP));
  }
  Send(inputs);
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  return test_support::PumpUntil(condition, deadline);
}

// Modifiers go down before the key and come up after it in reverse order. Ctrl+C is thus four
// events: Ctrl down, C down, C up, Ctrl up. Releasing them matters because the key state belongs
// to the whole desktop and would colour the next input.
void PressKey(WORD virtualKey, unsigned modifiers) {
  std::vector<WORD> held;
  if ((modifiers & kShift) != 0) held.push_back(VK_SHIFT);
  if ((modifiers & kAlt) != 0) held.push_back(VK_MENU);
  if ((modifiers & kControl) != 0) held.push_back(VK_CONTROL);
  std::vector<INPUT> inputs;
  for (WORD key : held) inputs.push_back(KeyInput(key, false));
  inputs.push_back(KeyInput(virtualKey, false));
  inputs.push_back(KeyInput(virtualKey, true));
  for (auto key = held.rbegin(); key != held.rend(); ++key) inputs.push_back(KeyInput(*key, true));
  Send(inputs);
}

void ClickAt(POINT screen) { SendClicks(screen, 1); }
void DoubleClickAt(POINT screen) { SendClicks(screen, 2); }

// Leaves the button down for the whole desktop until ReleaseButtonAt is called.
void PressButtonAt(POINT screen) {
  std::vector<INPUT> inputs{MouseInput(screen, 0), MouseInput(screen, MOUSEEVENTF_LEFTDOWN)};
  Send(inputs);
}

// Sends a bare move without any button event; a button pressed earlier stays down because nothing
// has released it. With no button held it is a plain pointer move.
void MoveHeldButtonTo(POINT screen) {
  std::vector<INPUT> inputs{MouseInput(screen, 0)};
  Send(inputs);
}

// Moves first, so that the release falls on the given point even if the pointer was elsewhere.
void ReleaseButtonAt(POINT screen) {
  std::vector<INPUT> inputs{MouseInput(screen, 0), MouseInput(screen, MOUSEEVENTF_LEFTUP)};
  Send(inputs);
}

std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kMessageTimeout, &length))
    throw std::runtime_error("the window does not answer WM_GETTEXTLENGTH");
  // Across processes the text travels as UTF-16, so the length in bytes is
  // only an estimate; leave room for double-byte characters.
  std::string text(2 * length + 2, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                           kMessageTimeout, &copied))
    throw std::runtime_error("the window does not answer WM_GETTEXT");
  // The reply counts the characters without the terminator, so this drops the spare room: a length
  // of 10 reserves 22 bytes, and 10 copied bytes leave a string of 10. The minimum keeps a larger
  // answer from growing the string.
  text.resize(std::min<std::size_t>(copied, text.size()));
  return text;
}

// Empty when the window no longer exists, which then matches none of the class names compared
// here.
std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

RECT BoundsInParent(HWND child) {
  RECT bounds{};
  GetWindowRect(child, &bounds);
  // The two corners of the RECT are converted as two points, from screen coordinates (the null
  // window) to the parent's client area. ControlAt depends on this, as its positions are client
  // coordinates.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

POINT CentreOnScreen(HWND window) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  return POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

// Accepts null because Focus and GetForegroundWindow may both return it. A window without a parent
// is reported at 0,0, not at its place on the screen.
std::string Describe(HWND window) {
  if (window == nullptr) return "no window";
  const RECT bounds = GetParent(window) != nullptr ? BoundsInParent(window) : RECT{};
  return ClassOf(window) + " at " + std::to_string(bounds.left) + "," + std::to_string(bounds.top) + " \"" +
         TextOf(window).substr(0, 20) + "\"";
}

namespace {

// Called synchronously from ContentsOf, so the parameter can point at that function's local
// result. Returning TRUE for hidden children as well keeps the enumeration going to the last
// child.
BOOL CALLBACK CollectBoxChild(HWND child, LPARAM parameter) {
  auto& contents = *reinterpret_cast<BoxContents*>(parameter);
  if (!IsWindowVisible(child)) return TRUE;
  const std::string kind = ClassOf(child);
  // Window class names are case-insensitive, hence the comparison without case.
  if (_stricmp(kind.c_str(), "Button") == 0) {
    contents.buttons.push_back(child);
  } else if (_stricmp(kind.c_str(), "Static") == 0) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE));
    // The static control's type is a number in the low style bits, not a flag, so it is masked out
    // and compared whole.
    if ((style & SS_TYPEMASK) == SS_ICON) {
      contents.hasIcon = true;
    } else {
      const std::string text = TextOf(child);
      if (!text.empty()) contents.texts.push_back(text);
    }
  }
  return TRUE;
}

}  // namespace

BoxContents ContentsOf(HWND box) {
  BoxContents contents;
  EnumChildWindows(box, &CollectBoxChild, reinterpret_cast<LPARAM>(&contents));
  return contents;
}

// The command line is taken by value because CreateProcessA wants a writable buffer. Five tries
// with 200 ms between them add at most 800 ms of pauses. On success the caller owns both handles
// in process; error is meaningful when the result is false, as a success after a failed try leaves
// the earlier code in it.
bool StartProcess(const char* application, std::string commandLine, DWORD flags, const char* folder,
                  STARTUPINFOA startup, PROCESS_INFORMATION& process, DWORD& error) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt > 0) Sleep(200);
    if (CreateProcessA(application, commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr, folder, &startup,
                       &process))
      return true;
    error = GetLastError();
  }
  return false;
}

Program::Program(const Sandbox& sandbox, std::optional<WORD> showWindow) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (showWindow) {
    // Without this flag the new process ignores wShowWindow.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = *showWindow;
  }
  DWORD startError = 0;
  if (!StartProcess(sandbox.ExePath().c_str(), "\"" + sandbox.ExePath() + "\"", 0, sandbox.ProgramFolder().c_str(),
                    startup, process_, startError))
    throw std::runtime_error("cannot start " + sandbox.ExePath() + " (error " + std::to_string(startError) + ")");
  // The program may take the foreground for itself.
  AllowSetForegroundWindow(process_.dwProcessId);
  // Idle does not mean that the main window is visible, and the result is not checked;
  // ShownMainWindow does that waiting.
  WaitForInputIdle(process_.hProcess, static_cast<DWORD>(kDeadline.count()));
}

Program::~Program() {
  // Closed the way the user closes it where it can be; a program that does
  // not end in time, or waits in a message box, is killed.
  HWND main = FindMainWindow();
  if (IsRunning() && main != nullptr && FindMessageBox() == nullptr) {
    // Posted rather than sent, so a program that opens a message box on closing cannot block the
    // destructor here.
    PostMessageA(main, WM_CLOSE, 0, 0);
    WaitForExit(std::chrono::milliseconds(3000));
  }
  if (IsRunning()) {
    TerminateProcess(process_.hProcess, 1);
    // TerminateProcess returns before the process has ended. Waiting makes its end precede what is
    // torn down next, such as the sandbox that the test fixture declares before the program.
    WaitForSingleObject(process_.hProcess, static_cast<DWORD>(kDeadline.count()));
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
}

// A process handle is signalled once the process has ended, so a wait of zero milliseconds that
// times out means it still runs. Unlike the exit code, this cannot confuse a program that returned
// the value of STILL_ACTIVE with a running one.
bool Program::IsRunning() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

DWORD Program::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

bool Program::WaitForExit(std::chrono::milliseconds deadline) const {
  return WaitUntil([this] { return !IsRunning(); }, deadline);
}

namespace {

BOOL CALLBACK CollectChild(HWND window, LPARAM parameter) {
  reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
  return TRUE;
}

}  // namespace

bool Program::Owns(HWND window) const {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  // For a window destroyed since the snapshot the id stays 0, which is not the program's id, so
  // the window is passed over.
  return processId == process_.dwProcessId;
}

HWND Program::FindMainWindow() const {
  // The message box carries the same caption.
  for (HWND window : TopLevelWindows())
    if (Owns(window) && ClassOf(window) != kDialogClass && CaptionOf(window) == trinoke::texts::kApplicationTitle)
      return window;
  return nullptr;
}

HWND Program::FindMessageBox() const {
  for (HWND window : TopLevelWindows())
    if (Owns(window) && ClassOf(window) == kDialogClass) return window;
  return nullptr;
}

HWND Program::ShownMainWindow() const {
  HWND window = nullptr;
  // The window is looked up again at each poll, and the lambda writes to the outer variable, so
  // the handle returned is the one last seen visible.
  if (!WaitUntil([&] {
        window = FindMainWindow();
        return window != nullptr && IsWindowVisible(window);
      }))
    throw std::runtime_error("the main window did not show");
  return window;
}

std::vector<HWND> Program::Controls() const {
  std::vector<HWND> children;
  HWND main = FindMainWindow();
  if (main != nullptr) EnumChildWindows(main, &CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// Looks once, without waiting, and needs an exact match of both coordinates. With no main window
// the list is empty and this throws, so call ShownMainWindow first.
HWND Program::ControlAt(POINT clientTopLeft) const {
  for (HWND child : Controls()) {
    const RECT bounds = BoundsInParent(child);
    if (bounds.left == clientTopLeft.x && bounds.top == clientTopLeft.y) return child;
  }
  throw std::runtime_error("no control at " + std::to_string(clientTopLeft.x) + "," + std::to_string(clientTopLeft.y));
}

HWND Program::Focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // GetFocus would answer for the test's own thread; this call reads another thread's state. It
  // asks about the process's first thread, and fails unless cbSize is set.
  if (!GetGUIThreadInfo(process_.dwThreadId, &info)) return nullptr;
  return info.hwndFocus;
}

testing::AssertionResult Program::FocusComesTo(HWND control) const {
  const HWND window = GetAncestor(control, GA_ROOT);
  const auto reached = [&] { return Focus() == control && GetForegroundWindow() == window; };
  // The wait also ends when the program exits, so the goal is checked once more before success is
  // reported. The returns below then name the first cause that holds: ended, wrong focus, wrong
  // foreground window.
  if (WaitUntil([&] { return !IsRunning() || reached(); }) && reached()) return testing::AssertionSuccess();
  if (!IsRunning()) return testing::AssertionFailure() << "the program has ended";
  if (Focus() != control)
    return testing::AssertionFailure() << "the focus is on " << Describe(Focus()) << ", not on " << Describe(control);
  return testing::AssertionFailure() << "the focus is on " << Describe(control) << ", but the foreground window is "
                                     << Describe(GetForegroundWindow());
}

void Program::Activate() const {
  HWND main = ShownMainWindow();
  if (!WaitUntil([main] {
        if (GetForegroundWindow() == main) return true;
        // The system may refuse the request, so it is repeated at each poll, and success is judged
        // by the next look at the foreground window rather than by this call's result.
        SetForegroundWindow(main);
        return false;
      }))
    throw std::runtime_error("the main window does not come to the foreground");
}

MainWindow::MainWindow(const Program& program, HWND main)
    : window(main),
      d1(program.ControlAt(at::kD1)),
      d2(program.ControlAt(at::kD2)),
      d3(program.ControlAt(at::kD3)),
      w1(program.ControlAt(at::kW1)),
      w2(program.ControlAt(at::kW2)),
      w3(program.ControlAt(at::kW3)),
      memo1(program.ControlAt(at::kMemo1)),
      memo2(program.ControlAt(at::kMemo2)),
      memo3(program.ControlAt(at::kMemo3)),
      previous(program.ControlAt(at::kPrevious)),
      next(program.ControlAt(at::kNext)),
      close(program.ControlAt(at::kClose)) {}

}  // namespace exe_test
