/*
 * Lays out just enough of the client tables for a test to go from a window to its text.
 * CoCreateInstance makes an Automation, ElementFromHandle turns a window into an Element, and
 * GetCurrentPattern leads to a TextPattern whose ranges read and move through the text. Calls go
 * by position in the table, so the order of the methods, counted after IUnknown's three, is the
 * contract: adding, dropping or swapping one sends later calls to the wrong function. Interfaces
 * handed out through a pointer argument carry a reference the caller must release.
 */
#pragma once

// The parts of UI Automation's client interfaces (CUIAutomation) a test
// uses to read the program as a screen reader does, from another process.
// The mingw-w64 headers do not declare them, so they are declared here from
// their documented layout, in a namespace of their own so they never meet
// the Windows SDK's. Slots the tests never call keep their place in the
// table under a name that says so.
//
// https://learn.microsoft.com/windows/win32/api/uiautomationclient/nn-uiautomationclient-iuiautomation
#include "win/uia/automation_types.h"

namespace test_support::client {

// The class id and the interface id given together to CoCreateInstance; the two after them
// identify interfaces in QueryInterface.
inline constexpr CLSID kCUIAutomation{0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
inline constexpr IID kIUIAutomation{0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
inline constexpr IID kIUIAutomationEventHandler{
    0x146c3c17, 0xf12e, 0x4e22, {0x8c, 0x27, 0xf8, 0x94, 0xb9, 0xb7, 0x9c, 0x69}};
inline constexpr IID kIUIAutomationTextPattern{
    0x32eba289, 0x3583, 0x42c9, {0x9c, 0x59, 0x3b, 0x6d, 0x9a, 0x1e, 0x9b, 0x6a}};

// Its VARIANT holds an array of four doubles: left, top, width and height.
inline constexpr PROPERTYID kBoundingRectangleProperty = 30001;
// Events of the element itself, without those of its children or descendants.
inline constexpr int kTreeScopeElement = 1;

// Declared without parameters because only its place counts. Calling one would pass the wrong
// arguments; a slot needs its true signature first.
#define TRINOKE_UNUSED_SLOT(name) virtual HRESULT STDMETHODCALLTYPE name() = 0

struct Element;
struct TextRange;

struct TextRangeArray : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Length(int* length) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetElement(int index, TextRange** range) = 0;
};

struct TextRange : public IUnknown {
  TRINOKE_UNUSED_SLOT(Clone);
  TRINOKE_UNUSED_SLOT(Compare);
  TRINOKE_UNUSED_SLOT(CompareEndpoints);
  virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit unit) = 0;
  TRINOKE_UNUSED_SLOT(FindAttribute);
  TRINOKE_UNUSED_SLOT(FindText);
  TRINOKE_UNUSED_SLOT(GetAttributeValue);
  TRINOKE_UNUSED_SLOT(GetBoundingRectangles);
  TRINOKE_UNUSED_SLOT(GetEnclosingElement);
  // A maxLength of -1 sets no limit; the caller frees the BSTR with SysFreeString.
  virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) = 0;
  // A negative count moves backwards. moved receives the units really crossed, fewer than asked
  // for when the text ends first.
  virtual HRESULT STDMETHODCALLTYPE Move(TextUnit unit, int count, int* moved) = 0;
};

struct TextPattern : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(POINT point, TextRange** range) = 0;
  TRINOKE_UNUSED_SLOT(RangeFromChild);
  virtual HRESULT STDMETHODCALLTYPE GetSelection(TextRangeArray** ranges) = 0;
  TRINOKE_UNUSED_SLOT(GetVisibleRanges);
  virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(TextRange** range) = 0;
};

struct Element : public IUnknown {
  TRINOKE_UNUSED_SLOT(SetFocus);
  TRINOKE_UNUSED_SLOT(GetRuntimeId);
  TRINOKE_UNUSED_SLOT(FindFirst);
  TRINOKE_UNUSED_SLOT(FindAll);
  TRINOKE_UNUSED_SLOT(FindFirstBuildCache);
  TRINOKE_UNUSED_SLOT(FindAllBuildCache);
  TRINOKE_UNUSED_SLOT(BuildUpdatedCache);
  TRINOKE_UNUSED_SLOT(GetCurrentPropertyValue);
  // With ignoreDefault TRUE, a property the element does not supply comes back as the reserved
  // not-supported value instead of a default. The caller clears the VARIANT.
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(PROPERTYID property, BOOL ignoreDefault,
                                                              VARIANT* value) = 0;
  TRINOKE_UNUSED_SLOT(GetCachedPropertyValue);
  TRINOKE_UNUSED_SLOT(GetCachedPropertyValueEx);
  TRINOKE_UNUSED_SLOT(GetCurrentPatternAs);
  TRINOKE_UNUSED_SLOT(GetCachedPatternAs);
  // The pattern comes back as plain IUnknown, so the caller queries it for
  // kIUIAutomationTextPattern to get a TextPattern.
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPattern(PATTERNID pattern, IUnknown** object) = 0;
};

// The client implements this one and the system calls it, perhaps on another thread than the one
// that registered it, so what it shares with the test needs guarding. Its QueryInterface must
// answer kIUIAutomationEventHandler.
struct EventHandler : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE HandleAutomationEvent(Element* sender, EVENTID event) = 0;
};

struct Automation : public IUnknown {
  TRINOKE_UNUSED_SLOT(CompareElements);
  TRINOKE_UNUSED_SLOT(CompareRuntimeIds);
  TRINOKE_UNUSED_SLOT(GetRootElement);
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND window, Element** element) = 0;
  TRINOKE_UNUSED_SLOT(ElementFromPoint);
  TRINOKE_UNUSED_SLOT(GetFocusedElement);
  TRINOKE_UNUSED_SLOT(GetRootElementBuildCache);
  TRINOKE_UNUSED_SLOT(ElementFromHandleBuildCache);
  TRINOKE_UNUSED_SLOT(ElementFromPointBuildCache);
  TRINOKE_UNUSED_SLOT(GetFocusedElementBuildCache);
  TRINOKE_UNUSED_SLOT(CreateTreeWalker);
  TRINOKE_UNUSED_SLOT(get_ControlViewWalker);
  TRINOKE_UNUSED_SLOT(get_ContentViewWalker);
  TRINOKE_UNUSED_SLOT(get_RawViewWalker);
  TRINOKE_UNUSED_SLOT(get_RawViewCondition);
  TRINOKE_UNUSED_SLOT(get_ControlViewCondition);
  TRINOKE_UNUSED_SLOT(get_ContentViewCondition);
  TRINOKE_UNUSED_SLOT(CreateCacheRequest);
  TRINOKE_UNUSED_SLOT(CreateTrueCondition);
  TRINOKE_UNUSED_SLOT(CreateFalseCondition);
  TRINOKE_UNUSED_SLOT(CreatePropertyCondition);
  TRINOKE_UNUSED_SLOT(CreatePropertyConditionEx);
  TRINOKE_UNUSED_SLOT(CreateAndCondition);
  TRINOKE_UNUSED_SLOT(CreateAndConditionFromArray);
  TRINOKE_UNUSED_SLOT(CreateAndConditionFromNativeArray);
  TRINOKE_UNUSED_SLOT(CreateOrCondition);
  TRINOKE_UNUSED_SLOT(CreateOrConditionFromArray);
  TRINOKE_UNUSED_SLOT(CreateOrConditionFromNativeArray);
  TRINOKE_UNUSED_SLOT(CreateNotCondition);
  virtual HRESULT STDMETHODCALLTYPE AddAutomationEventHandler(EVENTID event, Element* element, int scope,
                                                              IUnknown* cacheRequest, EventHandler* handler) = 0;
  // Takes the same event, element and handler as the registration it undoes.
  virtual HRESULT STDMETHODCALLTYPE RemoveAutomationEventHandler(EVENTID event, Element* element,
                                                                 EventHandler* handler) = 0;
  TRINOKE_UNUSED_SLOT(AddPropertyChangedEventHandlerNativeArray);
  TRINOKE_UNUSED_SLOT(AddPropertyChangedEventHandler);
  TRINOKE_UNUSED_SLOT(RemovePropertyChangedEventHandler);
  TRINOKE_UNUSED_SLOT(AddStructureChangedEventHandler);
  TRINOKE_UNUSED_SLOT(RemoveStructureChangedEventHandler);
  TRINOKE_UNUSED_SLOT(AddFocusChangedEventHandler);
  TRINOKE_UNUSED_SLOT(RemoveFocusChangedEventHandler);
  virtual HRESULT STDMETHODCALLTYPE RemoveAllEventHandlers() = 0;
};

#undef TRINOKE_UNUSED_SLOT

}  // namespace test_support::client
