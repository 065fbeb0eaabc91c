/*
 * Hands out text ranges: a call reads offsets from the box and wraps them in a new
 * TextRangeProvider, alone or in an array of one. The box is reached through the element each
 * time, so a box that is gone shows up as the exception Text() throws. The work runs inside
 * Guarded, which is given the window's thread, and an out pointer is checked and cleared before
 * anything can fail.
 */
#include "win/uia/text_provider.h"

#include <algorithm>
#include <cmath>

#include "win/uia/com_values.h"
#include "win/uia/element_provider.h"
#include "win/uia/text_range_provider.h"

namespace win::uia {
namespace {

// An array of the one range a client asked for.
SAFEARRAY* ArrayOfOne(ElementProvider& element, TextSpan span) {
  // The ComPtr takes over the reference the new range starts with, so that reference is dropped
  // here even when building the array throws.
  const ComPtr<TextRangeProvider> range = ComPtr<TextRangeProvider>::Adopt(new TextRangeProvider(element, span));
  IUnknown* const objects[] = {static_cast<ITextRangeProvider*>(range.Get())};
  return NewUnknownArray(objects);
}

}  // namespace

TextProvider::TextProvider(ElementProvider& element)
    : ComObject(kITextProvider), element_(ComPtr<ElementProvider>::AddReference(&element)) {}

HRESULT TextProvider::GetSelection(SAFEARRAY** ranges) {
  return Guarded(element_->WindowThread(), [&] {
    if (ranges == nullptr) return E_POINTER;
    *ranges = nullptr;
    // With nothing selected, the selection is the empty range at the caret.
    const TextSelection selection = element_->Text().CurrentSelection();
    *ranges = ArrayOfOne(*element_,
                         {std::min(selection.anchor, selection.caret), std::max(selection.anchor, selection.caret)});
    return S_OK;
  });
}

HRESULT TextProvider::GetVisibleRanges(SAFEARRAY** ranges) {
  return Guarded(element_->WindowThread(), [&] {
    if (ranges == nullptr) return E_POINTER;
    *ranges = nullptr;
    *ranges = ArrayOfOne(*element_, element_->Text().SpanInView());
    return S_OK;
  });
}

HRESULT TextProvider::RangeFromChild(IRawElementProviderSimple*, ITextRangeProvider** range) {
  return Guarded(element_->WindowThread(), [&] {
    if (range == nullptr) return E_POINTER;
    *range = nullptr;
    // Called only for its exception: a box that is gone must be reported as such before the
    // argument is refused.
    element_->Text();
    // The text holds no embedded objects, so nothing is a child of it.
    return E_INVALIDARG;
  });
}

HRESULT TextProvider::RangeFromPoint(UiaPoint point, ITextRangeProvider** range) {
  return Guarded(element_->WindowThread(), [&] {
    if (range == nullptr) return E_POINTER;
    *range = nullptr;
    // This has to come before the clamp, which lets NaN through, and rounding NaN gives no usable
    // number.
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return E_INVALIDARG;
    // The bounds keep the rounded value within a 32-bit LONG, which ends near 2.1e9: 3e9 becomes
    // 1e9, while 10.5 rounds to 11.
    const POINT screen{static_cast<LONG>(std::lround(std::clamp(point.x, -1e9, 1e9))),
                       static_cast<LONG>(std::lround(std::clamp(point.y, -1e9, 1e9)))};
    const std::size_t offset = element_->Text().OffsetAtScreenPoint(screen);
    *range = new TextRangeProvider(*element_, {offset, offset});
    return S_OK;
  });
}

HRESULT TextProvider::get_DocumentRange(ITextRangeProvider** range) {
  return Guarded(element_->WindowThread(), [&] {
    if (range == nullptr) return E_POINTER;
    *range = nullptr;
    *range = new TextRangeProvider(*element_, {0, element_->Text().AccessibleBytes().size()});
    return S_OK;
  });
}

HRESULT TextProvider::get_SupportedTextSelection(SupportedTextSelection* selection) {
  return Guarded(element_->WindowThread(), [&] {
    if (selection == nullptr) return E_POINTER;
    *selection = SupportedTextSelection_Single;
    return S_OK;
  });
}

}  // namespace win::uia
