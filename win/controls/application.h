#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "win/base/win32.h"

namespace win {

class TForm;

// The application object: its title, its main form, the event loop and the
// one place where an error raised by a handler reaches the user.
class TApplication {
 public:
  // Prepares the program's run. This thread, the one every window of the
  // program lives on, becomes a single-threaded apartment when a screen
  // reader first asks for a text box's provider (win/uia/provider_apartment.h):
  // COM then brings every call of the readers to this thread, where the
  // windows and their text are. Run leaves it after the last window.
  void Initialize();

  std::string Title;

  // Creates the main form; the form's creation event runs inside, and an
  // error raised there is reported before the form is first shown. An error
  // while the form or its controls are made is reported too, and then the
  // program ends with a failure exit code: it has no window to go on with.
  // nullptr then.
  template <typename Form, typename... Args>
  Form* CreateForm(Args&&... args) {
    std::unique_ptr<Form> form;
    try {
      form = std::make_unique<Form>(std::forward<Args>(args)...);
    } catch (...) {
      FailStart(std::current_exception());
      return nullptr;
    }
    Form* result = form.get();
    AdoptMainForm(std::move(form));
    return result;
  }

  // Shows the main form as the start-up show state asks and runs the event
  // loop until the main form is closed. The form and its windows are gone
  // when it returns, and then the apartment is left.
  void Run();

  // What the program returns: 0, or 1 when it could not start.
  int ExitCode() const { return exitCode_; }

  // Shows the error in the modal "Trinoke" box; the program carries on.
  void HandleException(std::exception_ptr error) noexcept;

  // When set, gets the text of each error in place of the box.
  std::function<void(const std::string& text)> OnException;

  // The show command for the main form's first showing, from the way the
  // program was started.
  static int StartupShowCommand();

 private:
  void AdoptMainForm(std::unique_ptr<TForm> form);
  void FailStart(std::exception_ptr error) noexcept;
  bool PreTranslate(const MSG& message);

  std::unique_ptr<TForm> mainForm_;
  int exitCode_ = 0;
};

extern TApplication Application;

}  // namespace win
