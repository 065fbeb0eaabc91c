/*
 * Fills one table of function pointers from two system DLLs the first time Functions() is called,
 * and returns that same table from then on. A caller has to test a pointer, or ask CanProvide()
 * for the basic set, before calling through it.
 */
#include "win/uia/system_functions.h"

#include <type_traits>

#include "win/base/system_function.h"

namespace win::uia {
namespace {

constexpr char kAutomationCore[] = "uiautomationcore.dll";
constexpr char kOleAutomation[] = "oleaut32.dll";

// The signature comes from the table's field: remove_pointer_t turns the field's type into the
// function type SystemFunction is given, so it is written once, in the struct.
template <typename Pointer>
void Load(Pointer& pointer, const char* dll, const char* name) {
  pointer = SystemFunction<std::remove_pointer_t<Pointer>>(dll, name);
}

SystemFunctions Resolve() {
  SystemFunctions functions;
  Load(functions.returnRawElementProvider, kAutomationCore, "UiaReturnRawElementProvider");
  Load(functions.hostProviderFromHwnd, kAutomationCore, "UiaHostProviderFromHwnd");
  Load(functions.clientsAreListening, kAutomationCore, "UiaClientsAreListening");
  Load(functions.raiseAutomationEvent, kAutomationCore, "UiaRaiseAutomationEvent");
  Load(functions.raisePropertyChangedEvent, kAutomationCore, "UiaRaiseAutomationPropertyChangedEvent");
  Load(functions.disconnectProvider, kAutomationCore, "UiaDisconnectProvider");
  Load(functions.reservedNotSupportedValue, kAutomationCore, "UiaGetReservedNotSupportedValue");
  Load(functions.sysAllocStringLen, kOleAutomation, "SysAllocStringLen");
  Load(functions.sysFreeString, kOleAutomation, "SysFreeString");
  Load(functions.sysStringLen, kOleAutomation, "SysStringLen");
  Load(functions.safeArrayCreateVector, kOleAutomation, "SafeArrayCreateVector");
  Load(functions.safeArrayPutElement, kOleAutomation, "SafeArrayPutElement");
  Load(functions.safeArrayDestroy, kOleAutomation, "SafeArrayDestroy");
  return functions;
}

}  // namespace

// The event functions, clientsAreListening, disconnectProvider and reservedNotSupportedValue are
// left out, so each of them may still be null when this returns true.
bool SystemFunctions::CanProvide() const {
  return returnRawElementProvider != nullptr && hostProviderFromHwnd != nullptr && sysAllocStringLen != nullptr &&
         sysFreeString != nullptr && sysStringLen != nullptr && safeArrayCreateVector != nullptr &&
         safeArrayPutElement != nullptr && safeArrayDestroy != nullptr;
}

SystemFunctions& Functions() {
  static SystemFunctions functions = Resolve();
  return functions;
}

}  // namespace win::uia
