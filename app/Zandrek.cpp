// The program entry: the application object, its title, the main window and
// the event loop.
#include "app/zandrek1.h"
#include "core/texts.h"
#include "win/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  win::Application.Initialize();
  win::Application.Title = trinoke::texts::kApplicationTitle;
  Zandrekform = &win::Application.CreateForm<TZandrekform>();
  win::Application.Run();
  return 0;
}
