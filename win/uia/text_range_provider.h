#pragma once

#include "win/uia/accessible_text.h"
#include "win/uia/com_object.h"

namespace win::uia {

class ElementProvider;

// A span of a text box's text, as offsets into the text: scrolling or
// resizing the box does not move it. A client moves it by characters,
// words, rows, paragraphs or the whole text; a range that outlived a change
// of the text is cut to the new text.
class TextRangeProvider final : public ComObject<ITextRangeProvider> {
 public:
  TextRangeProvider(ElementProvider& element, TextSpan span);

  HRESULT STDMETHODCALLTYPE Clone(ITextRangeProvider** clone) override;
  HRESULT STDMETHODCALLTYPE Compare(ITextRangeProvider* range, BOOL* same) override;
  HRESULT STDMETHODCALLTYPE CompareEndpoints(TextPatternRangeEndpoint endpoint, ITextRangeProvider* targetRange,
                                             TextPatternRangeEndpoint targetEndpoint, int* order) override;
  HRESULT STDMETHODCALLTYPE ExpandToEnclosingUnit(TextUnit unit) override;
  HRESULT STDMETHODCALLTYPE FindAttribute(TEXTATTRIBUTEID attribute, VARIANT value, BOOL backward,
                                          ITextRangeProvider** found) override;
  HRESULT STDMETHODCALLTYPE FindText(BSTR text, BOOL backward, BOOL ignoreCase, ITextRangeProvider** found) override;
  HRESULT STDMETHODCALLTYPE GetAttributeValue(TEXTATTRIBUTEID attribute, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE GetBoundingRectangles(SAFEARRAY** rectangles) override;
  HRESULT STDMETHODCALLTYPE GetEnclosingElement(IRawElementProviderSimple** element) override;
  HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) override;
  HRESULT STDMETHODCALLTYPE Move(TextUnit unit, int count, int* moved) override;
  HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit, int count,
                                               int* moved) override;
  HRESULT STDMETHODCALLTYPE MoveEndpointByRange(TextPatternRangeEndpoint endpoint, ITextRangeProvider* targetRange,
                                                TextPatternRangeEndpoint targetEndpoint) override;
  HRESULT STDMETHODCALLTYPE Select() override;
  HRESULT STDMETHODCALLTYPE AddToSelection() override;
  HRESULT STDMETHODCALLTYPE RemoveFromSelection() override;
  HRESULT STDMETHODCALLTYPE ScrollIntoView(BOOL alignToTop) override;
  HRESULT STDMETHODCALLTYPE GetChildren(SAFEARRAY** children) override;

 protected:
  void* Self(REFIID iid) override;

 private:
  // The box's text, with the span cut to it and its ends on characters.
  AccessibleText& Validated();
  // The range behind a pointer a client handed back, when it is one of ours
  // over the same box.
  ComPtr<TextRangeProvider> SameBoxRange(ITextRangeProvider* range) const;
  std::size_t& Endpoint(TextPatternRangeEndpoint endpoint);
  std::size_t EndpointOf(TextPatternRangeEndpoint endpoint) const;
  // An endpoint moved past the other takes it along: the range becomes
  // empty there.
  void TakeOtherEndpointAlong(TextPatternRangeEndpoint moved);

  ComPtr<ElementProvider> element_;
  TextSpan span_;
};

}  // namespace win::uia
