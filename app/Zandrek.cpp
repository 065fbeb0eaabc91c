// The program entry: the application object, its title, the main window and
// the event loop.
#include "app/zandrek1.h"
#include "core/texts.h"
#include "win/base/fault_injection.h"
#include "win/controls/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
#ifdef TRINOKE_INSTRUMENTED
  // Only the tests' build of the program can be told to fail on purpose.
  win::faults::ArmFromEnvironment();
#endif
  win::Application.Initialize();
  win::Application.Title = trinoke::texts::kApplicationTitle;
  Zandrekform = win::Application.CreateForm<TZandrekform>();
  win::Application.Run();
  return win::Application.ExitCode();
}
