#pragma once

#include "win/uia/automation_types.h"

namespace win::uia {

// The UI Automation and OLE Automation functions the providers call. They
// are looked up in the system folder on first use, as the shell and imaging
// functions are: a run that no assistive tool asks about never loads
// UIAutomationCore.dll or OleAut32.dll, and the exe imports neither. A
// function the system lacks is nullptr.
//
// The table is writable so the tests can see which events are raised: they
// put a function of their own in place of the listening question and of
// the event functions, and the real ones back afterwards.
struct SystemFunctions {
  LRESULT(WINAPI* returnRawElementProvider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*) = nullptr;
  HRESULT(WINAPI* hostProviderFromHwnd)(HWND, IRawElementProviderSimple**) = nullptr;
  BOOL(WINAPI* clientsAreListening)() = nullptr;
  HRESULT(WINAPI* raiseAutomationEvent)(IRawElementProviderSimple*, EVENTID) = nullptr;
  HRESULT(WINAPI* raisePropertyChangedEvent)(IRawElementProviderSimple*, PROPERTYID, VARIANT, VARIANT) = nullptr;
  // Windows 8 and later: lets clients go of a provider whose window is gone.
  HRESULT(WINAPI* disconnectProvider)(IRawElementProviderSimple*) = nullptr;
  HRESULT(WINAPI* reservedNotSupportedValue)(IUnknown**) = nullptr;

  BSTR(WINAPI* sysAllocStringLen)(const OLECHAR*, UINT) = nullptr;
  void(WINAPI* sysFreeString)(BSTR) = nullptr;
  UINT(WINAPI* sysStringLen)(BSTR) = nullptr;
  SAFEARRAY*(WINAPI* safeArrayCreateVector)(VARTYPE, LONG, ULONG) = nullptr;
  HRESULT(WINAPI* safeArrayPutElement)(SAFEARRAY*, LONG*, void*) = nullptr;
  HRESULT(WINAPI* safeArrayDestroy)(SAFEARRAY*) = nullptr;

  // What a provider needs to answer at all: handing itself out, its host,
  // strings and arrays.
  bool CanProvide() const;
};

SystemFunctions& Functions();

}  // namespace win::uia
