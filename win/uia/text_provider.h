#pragma once

#include "win/uia/com_object.h"

namespace win::uia {

class ElementProvider;

// The text pattern of a text box: its whole text, the selection (one at a
// time), the part in view, and the place under a point.
class TextProvider final : public ComObject<ITextProvider> {
 public:
  explicit TextProvider(ElementProvider& element);

  HRESULT STDMETHODCALLTYPE GetSelection(SAFEARRAY** ranges) override;
  HRESULT STDMETHODCALLTYPE GetVisibleRanges(SAFEARRAY** ranges) override;
  HRESULT STDMETHODCALLTYPE RangeFromChild(IRawElementProviderSimple* child, ITextRangeProvider** range) override;
  HRESULT STDMETHODCALLTYPE RangeFromPoint(UiaPoint point, ITextRangeProvider** range) override;
  HRESULT STDMETHODCALLTYPE get_DocumentRange(ITextRangeProvider** range) override;
  HRESULT STDMETHODCALLTYPE get_SupportedTextSelection(SupportedTextSelection* selection) override;

 private:
  ComPtr<ElementProvider> element_;
};

}  // namespace win::uia
