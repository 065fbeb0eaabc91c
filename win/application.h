#pragma once

#include <exception>
#include <memory>
#include <string>

#include "win/win32.h"

namespace win {

class TForm;

// The application object: its title, its main form, the event loop and the
// one place where an error raised by a handler reaches the user.
class TApplication {
 public:
  void Initialize();

  std::string Title;

  // Creates the main form; the form's creation event runs inside, and an
  // error raised there is reported before the form is first shown.
  template <typename Form, typename... Args>
  Form& CreateForm(Args&&... args) {
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    Form& result = *form;
    AdoptMainForm(std::move(form));
    return result;
  }

  // Shows the main form as the start-up show state asks and runs the event
  // loop until the main form is closed.
  void Run();

  // Shows the error in the modal "Trinoke" box; the program carries on.
  void HandleException(std::exception_ptr error);

  TForm* MainForm() const { return mainForm_.get(); }

  // The show command for the main form's first showing, from the way the
  // program was started.
  static int StartupShowCommand();

 private:
  void AdoptMainForm(std::unique_ptr<TForm> form);
  bool PreTranslate(const MSG& message);

  std::unique_ptr<TForm> mainForm_;
};

extern TApplication Application;

}  // namespace win
