#include "win/controls/application.h"

#include <new>

#include "core/exceptions.h"
#include "core/message_text.h"
#include "core/texts.h"
#include "win/base/fault_injection.h"
#include "win/controls/form.h"
#include "win/uia/provider_apartment.h"

namespace win {

TApplication Application;

void TApplication::Initialize() {
  // Nothing to make ahead: COM's apartment for the screen readers comes with
  // the first provider a reader asks for (win/uia/provider_apartment.h).
}

void TApplication::AdoptMainForm(std::unique_ptr<TForm> form) {
  mainForm_ = std::move(form);
  mainForm_->SetMainForm(true);
  try {
    mainForm_->RunCreateEvent();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

int TApplication::StartupShowCommand() {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  if ((startup.dwFlags & STARTF_USESHOWWINDOW) != 0) {
    if (startup.wShowWindow == SW_SHOWMAXIMIZED) return SW_SHOWMAXIMIZED;
    if (startup.wShowWindow == SW_SHOWMINNOACTIVE) return SW_SHOWMINNOACTIVE;
  }
  return SW_SHOWNORMAL;
}

void TApplication::Run() {
  if (mainForm_) {
    mainForm_->ShowFirstTime(StartupShowCommand());
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
      if (PreTranslate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  // The last window goes while the apartment its providers answered in is
  // still there.
  mainForm_.reset();
  uia::LeaveProviderApartment();
}

bool TApplication::PreTranslate(const MSG& message) {
  if (!mainForm_ || mainForm_->Handle() == nullptr) return false;
  // A key can press a button here, outside any window procedure, so this is
  // a dispatch boundary of its own.
  try {
    return mainForm_->PreTranslateMessage(message);
  } catch (...) {
    HandleException(std::current_exception());
    return true;
  }
}

void TApplication::FailStart(std::exception_ptr error) noexcept {
  HandleException(error);
  exitCode_ = 1;
}

namespace {

const std::string outOfMemoryText = trinoke::MessageBoxText(trinoke::texts::kOutOfMemory);

std::string MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const trinoke::Exception& known) {
    return known.Message();
  } catch (const std::bad_alloc&) {
    return trinoke::texts::kOutOfMemory;
  } catch (const std::exception& other) {
    return other.what();
  } catch (...) {
    return std::string();
  }
}

// A box that cannot be shown (no memory for its window) is passed over:
// the program goes on as if the user had read it.
void ShowErrorBox(HWND owner, const char* text, const char* title) noexcept {
  if (faults::Strike(FaultPoint::ErrorBox)) return;
  MessageBoxA(owner, text, title, MB_OK | MB_ICONERROR);
}

}  // namespace

void TApplication::HandleException(std::exception_ptr error) noexcept {
  HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
  try {
    const std::string text = trinoke::MessageBoxText(MessageOf(error));
    if (OnException) {
      OnException(text);
      return;
    }
    ShowErrorBox(owner, text.c_str(), Title.c_str());
  } catch (...) {
    // Not even the message's text could be had: the box says why in words
    // made while memory was still there.
    ShowErrorBox(owner, outOfMemoryText.c_str(), trinoke::texts::kApplicationTitle);
  }
}

}  // namespace win
