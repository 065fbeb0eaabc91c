#pragma once

// The UI Automation provider types the text boxes use. The Windows SDK (and
// newer mingw-w64 headers) declare all of them; older mingw-w64 headers stop
// at IRawElementProviderSimple, so the text pattern's two interfaces and
// their enumerations are declared here from their documented layout when
// the system headers lack them. The identifiers below are the documented
// values, named in the program's own way, so they never collide with the
// SDK's macros.
//
// https://learn.microsoft.com/windows/win32/api/uiautomationcore/nn-uiautomationcore-itextprovider
// https://learn.microsoft.com/windows/win32/api/uiautomationcore/nn-uiautomationcore-itextrangeprovider
#include "win/base/win32.h"

#include <ole2.h>
#ifdef _MSC_VER
#include <uiautomation.h>
#else
// Not <uiautomation.h>: older mingw-w64 releases of uiautomationcoreapi.h,
// which it includes, name a parameter `new` and cannot be read as C++. The
// functions declared there are looked up at run time anyway.
#include <uiautomationclient.h>
#include <uiautomationcore.h>
#endif

#ifndef __ITextProvider_INTERFACE_DEFINED__

enum TextUnit {
  TextUnit_Character = 0,
  TextUnit_Format = 1,
  TextUnit_Word = 2,
  TextUnit_Line = 3,
  TextUnit_Paragraph = 4,
  TextUnit_Page = 5,
  TextUnit_Document = 6,
};

enum TextPatternRangeEndpoint {
  TextPatternRangeEndpoint_Start = 0,
  TextPatternRangeEndpoint_End = 1,
};

enum SupportedTextSelection {
  SupportedTextSelection_None = 0,
  SupportedTextSelection_Single = 1,
  SupportedTextSelection_Multiple = 2,
};

struct UiaPoint {
  double x;
  double y;
};

struct ITextRangeProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* range, BOOL* pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareEndpoints(TextPatternRangeEndpoint endpoint, ITextRangeProvider* targetRange,
                                                     TextPatternRangeEndpoint targetEndpoint, int* pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit unit) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAttribute(TEXTATTRIBUTEID attributeId, VARIANT val, BOOL backward,
                                                  ITextRangeProvider** pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase,
                                             ITextRangeProvider** pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID attributeId, VARIANT* pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE Move(TextUnit unit, int count, int* pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit, int count,
                                                       int* pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(TextPatternRangeEndpoint endpoint,
                                                        ITextRangeProvider* targetRange,
                                                        TextPatternRangeEndpoint targetEndpoint) = 0;
  virtual HRESULT STDMETHODCALLTYPE Select() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddToSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFromSelection() = 0;
  virtual HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** pRetVal) = 0;
};

struct ITextProvider : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* childElement,
                                                   ITextRangeProvider** pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPoint point, ITextRangeProvider** pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** pRetVal) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(SupportedTextSelection* pRetVal) = 0;
};

#endif

namespace win::uia {

// Interface identifiers, as data of our own so no import library is needed.
inline constexpr GUID kIUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr GUID kIRawElementProviderSimple{
    0xd6dd68d1, 0x86fd, 0x4332, {0x86, 0x66, 0x9a, 0xbe, 0xde, 0xa2, 0xd2, 0x4c}};
inline constexpr GUID kITextProvider{0x3589c92c, 0x63f3, 0x4367, {0x99, 0xbb, 0xad, 0xa6, 0x53, 0xb7, 0x7c, 0xf2}};
inline constexpr GUID kITextRangeProvider{0x5347ad7b, 0xc355, 0x46f8, {0xaf, 0xf5, 0x90, 0x90, 0x33, 0x58, 0x2f, 0x63}};

// No interface at all.
inline constexpr GUID kNoInterface{};

// The root object a window hands out for WM_GETOBJECT.
inline constexpr LONG kRootObjectId = -25;

// Errors a provider reports.
inline constexpr HRESULT kElementNotAvailable = static_cast<HRESULT>(0x80040201);
inline constexpr HRESULT kInvalidOperation = static_cast<HRESULT>(0x80131509);

// https://learn.microsoft.com/windows/win32/winauto/uiauto-controlpattern-ids
inline constexpr PATTERNID kTextPattern = 10014;

// https://learn.microsoft.com/windows/win32/winauto/uiauto-automation-element-propids
inline constexpr PROPERTYID kControlTypeProperty = 30003;
inline constexpr PROPERTYID kNameProperty = 30005;
inline constexpr PROPERTYID kHasKeyboardFocusProperty = 30008;
inline constexpr PROPERTYID kIsKeyboardFocusableProperty = 30009;
inline constexpr PROPERTYID kAutomationIdProperty = 30011;
inline constexpr PROPERTYID kIsControlElementProperty = 30016;
inline constexpr PROPERTYID kIsContentElementProperty = 30017;
inline constexpr PROPERTYID kIsPasswordProperty = 30019;
inline constexpr PROPERTYID kIsTextPatternAvailableProperty = 30040;

// https://learn.microsoft.com/windows/win32/winauto/uiauto-controltype-ids
inline constexpr CONTROLTYPEID kDocumentControlType = 50030;

// https://learn.microsoft.com/windows/win32/winauto/uiauto-event-ids
inline constexpr EVENTID kTextSelectionChangedEvent = 20014;
inline constexpr EVENTID kTextChangedEvent = 20015;

// https://learn.microsoft.com/windows/win32/winauto/uiauto-textattribute-ids
inline constexpr TEXTATTRIBUTEID kBackgroundColorAttribute = 40001;
inline constexpr TEXTATTRIBUTEID kCultureAttribute = 40004;
inline constexpr TEXTATTRIBUTEID kFontNameAttribute = 40005;
inline constexpr TEXTATTRIBUTEID kFontSizeAttribute = 40006;
inline constexpr TEXTATTRIBUTEID kFontWeightAttribute = 40007;
inline constexpr TEXTATTRIBUTEID kForegroundColorAttribute = 40008;
inline constexpr TEXTATTRIBUTEID kIsItalicAttribute = 40014;
inline constexpr TEXTATTRIBUTEID kIsReadOnlyAttribute = 40015;

}  // namespace win::uia
