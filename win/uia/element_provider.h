#pragma once

#include "win/uia/accessible_text.h"
#include "win/uia/com_object.h"

namespace win::uia {

// The UI Automation element of a text box: a document with the text
// pattern, named after the row and day it shows. It lives as long as
// clients hold it, which may be longer than the box: once the box is gone
// every call answers UIA_E_ELEMENTNOTAVAILABLE.
class ElementProvider final : public ComObject<IRawElementProviderSimple> {
 public:
  explicit ElementProvider(AccessibleText& text);

  void Disconnect();
  // The box, or ElementNotAvailable thrown when it is gone.
  AccessibleText& Text() const;
  HWND Window() const { return window_; }
  DWORD WindowThread() const { return windowThread_; }

  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override;
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID pattern, IUnknown** provider) override;
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override;

 private:
  AccessibleText* text_;
  HWND window_;
  DWORD windowThread_;
};

}  // namespace win::uia
