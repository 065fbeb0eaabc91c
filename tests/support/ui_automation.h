#pragma once

#include <string>
#include <vector>

#include "win/base/win32.h"
#include "win/uia/com_object.h"
#include "win/uia/system_functions.h"

namespace test_support {

// The UI Automation element a text box hands out for WM_GETOBJECT, caught
// on its way to the system so a test can call it directly: Wine's client
// side answers properties but not the text pattern.
win::uia::Reference<IRawElementProviderSimple> ElementOf(HWND box);
win::uia::Reference<ITextProvider> TextPatternOf(IRawElementProviderSimple& element);

// The system's own UI Automation client (UIAutomationCore's node
// functions), asking a window's element for a property as a screen reader
// does; VT_EMPTY when there is no client or no answer.
struct PropertyValue {
  VARTYPE type = VT_EMPTY;
  std::wstring text;
  int number = 0;
  bool flag = false;
};
PropertyValue SystemClientProperty(HWND window, PROPERTYID property);

// Stands in for UI Automation's listening question and event functions
// while it lives, and records what the text boxes raise; the real ones come
// back at its end. UiaClientsAreListening never says yes under Wine, so the
// events cannot be seen there otherwise.
class EventRecorder {
 public:
  explicit EventRecorder(bool listening);
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;
  ~EventRecorder();

  struct Event {
    IRawElementProviderSimple* element;  // not referenced: compared only
    int id;
    PROPERTYID property;  // for property changes, else 0
    std::wstring value;   // the new value of a text property
  };
  void SetListening(bool listening) { listening_ = listening; }
  const std::vector<Event>& Events() const { return events_; }
  int Count(int id, IRawElementProviderSimple* element = nullptr) const;
  void Clear() { events_.clear(); }
  // How often a box asked whether anyone listens.
  int Questions() const { return questions_; }

 private:
  static BOOL WINAPI Listening();
  static HRESULT WINAPI Raise(IRawElementProviderSimple* element, EVENTID id);
  static HRESULT WINAPI RaisePropertyChanged(IRawElementProviderSimple* element, PROPERTYID property, VARIANT before,
                                             VARIANT now);

  win::uia::SystemFunctions real_;
  bool listening_;
  int questions_ = 0;
  std::vector<Event> events_;
};

// The UTF-16 text of bytes in code page 932.
std::wstring Utf16(std::string_view bytes);

}  // namespace test_support
