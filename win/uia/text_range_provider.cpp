/*
 * Implements a range as two byte offsets into the box's text, which it keeps between calls while
 * the text may change. Each client call therefore goes through Validated(), which fetches the box
 * and fits the offsets to its present text, before the span is used. Movement is left to UnitWalk,
 * searching to the core, and looks to the attribute functions; what is found goes out as a new
 * range on the same element. A range that a client passes in must first be recognised by
 * SameBoxRange() and validated too.
 */
#include "win/uia/text_range_provider.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/reading_units.h"
#include "core/shift_jis.h"
#include "core/text_search.h"
#include "core/utf8_characters.h"
#include "core/utf8_search.h"
#include "win/uia/com_values.h"
#include "win/uia/element_provider.h"
#include "win/uia/system_functions.h"
#include "win/uia/text_attributes.h"
#include "win/uia/unit_walk.h"
#include "win/uia/variants.h"

namespace win::uia {
namespace {

// Under this identifier a range gives itself, so the ranges a client hands
// back are known for ours. {6b1c5f0e-2d4a-4c59-9a3e-7f20b8d1c4a7}
constexpr GUID kOwnRange{0x6b1c5f0e, 0x2d4a, 0x4c59, {0x9a, 0x3e, 0x7f, 0x20, 0xb8, 0xd1, 0xc4, 0xa7}};

// Values a client may pass; anything else is E_INVALIDARG, as the text
// pattern's documentation asks.
bool IsKnownUnit(TextUnit unit) { return unit >= TextUnit_Character && unit <= TextUnit_Document; }
bool IsKnownEndpoint(TextPatternRangeEndpoint endpoint) {
  return endpoint == TextPatternRangeEndpoint_Start || endpoint == TextPatternRangeEndpoint_End;
}

// The needle of a search in the text's own code page; nothing when some of
// it has no character there, so it cannot be in the text.
bool CodePageNeedle(std::wstring_view wide, std::string& bytes) {
  // The conversion takes its lengths as int. With at most two bytes for a character in this code
  // page, half of INT_MAX keeps the byte count within an int as well.
  if (wide.size() > INT_MAX / 2) return false;
  const int size = static_cast<int>(wide.size());
  BOOL lost = FALSE;
  // Without a buffer the call only measures. It sets lost when a character had to be replaced by
  // the default one; a search for that replacement could match text nobody asked for.
  const int length = WideCharToMultiByte(trinoke::kShiftJisCodePage, 0, wide.data(), size, nullptr, 0, nullptr, &lost);
  if (length <= 0 || lost) return false;
  bytes.assign(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(trinoke::kShiftJisCodePage, 0, wide.data(), size, bytes.data(), length, nullptr, &lost);
  return !lost;
}

}  // namespace

TextRangeProvider::TextRangeProvider(ElementProvider& element, TextSpan span)
    : ComObject(kITextRangeProvider), element_(ComPtr<ElementProvider>::AddReference(&element)), span_(span) {}

void* TextRangeProvider::Self(REFIID iid) {
  // This class's own pointer, so SameBoxRange gets back exactly it.
  return IsEqualGUID(iid, kOwnRange) ? static_cast<void*>(this) : nullptr;
}

// Example: when the text shrinks to 6 bytes, a span {4, 9} becomes {4, 6} and {8, 9} becomes the
// empty {6, 6}. Throws when the box is gone, which is why methods that need no text call it too.
AccessibleText& TextRangeProvider::Validated() {
  AccessibleText& text = element_->Text();
  const std::size_t length = text.AccessibleBytes().size();
  // The start is cut first because the clamp of the end uses it as the lower bound, which must not
  // exceed the length.
  span_.start = std::min(span_.start, length);
  span_.end = std::clamp(span_.end, span_.start, length);
  const trinoke::LineIndex& lines = text.AccessibleLines();
  const std::string& bytes = text.AccessibleBytes();
  const trinoke::TextEncoding encoding = text.AccessibleEncoding();
  // After a change of the text an offset may fall inside a character of several bytes. Both ends
  // go back to a character start by the same rule, so their order is kept.
  span_.start = trinoke::UnitStart(bytes, lines, trinoke::ReadingUnit::Character, span_.start, encoding);
  span_.end = trinoke::UnitStart(bytes, lines, trinoke::ReadingUnit::Character, span_.end, encoding);
  return text;
}

ComPtr<TextRangeProvider> TextRangeProvider::SameBoxRange(ITextRangeProvider* range) const {
  void* own = nullptr;
  // Another program's range or another class does not know kOwnRange and fails here, so the cast
  // below is reached only by pointers that came from Self().
  if (range == nullptr || FAILED(range->QueryInterface(kOwnRange, &own)) || own == nullptr) return {};
  // QueryInterface returned a counted reference, which Adopt takes over without adding another.
  auto other = ComPtr<TextRangeProvider>::Adopt(static_cast<TextRangeProvider*>(own));
  // Offsets mean something only within one text, so a range over another element is turned away.
  if (other->element_.Get() != element_.Get()) return {};
  return other;
}

// Returns a reference into span_, so writing through it can put the start behind the end.
// TakeOtherEndpointAlong() has to follow such a write.
std::size_t& TextRangeProvider::Endpoint(TextPatternRangeEndpoint endpoint) {
  return endpoint == TextPatternRangeEndpoint_Start ? span_.start : span_.end;
}

std::size_t TextRangeProvider::EndpointOf(TextPatternRangeEndpoint endpoint) const {
  return endpoint == TextPatternRangeEndpoint_Start ? span_.start : span_.end;
}

// Restores start <= end. From {3, 5}, a start moved to 8 gives {8, 8}, and an end moved to 1 gives
// {1, 1}.
void TextRangeProvider::TakeOtherEndpointAlong(TextPatternRangeEndpoint moved) {
  if (span_.start <= span_.end) return;
  if (moved == TextPatternRangeEndpoint_Start)
    span_.end = span_.start;
  else
    span_.start = span_.end;
}

HRESULT TextRangeProvider::Clone(ITextRangeProvider** clone) {
  return Guarded(element_->WindowThread(), [&] {
    if (clone == nullptr) return E_POINTER;
    *clone = nullptr;
    // Fits span_ to the text first, so the copy does not begin with stale offsets.
    Validated();
    *clone = new TextRangeProvider(*element_, span_);
    return S_OK;
  });
}

HRESULT TextRangeProvider::Compare(ITextRangeProvider* range, BOOL* same) {
  return Guarded(element_->WindowThread(), [&] {
    if (same == nullptr) return E_POINTER;
    *same = FALSE;
    Validated();
    // A range of another box, or of another program, is not comparable.
    const ComPtr<TextRangeProvider> other = SameBoxRange(range);
    if (!other) return E_INVALIDARG;
    // Both spans must be fitted to the same text before they are compared: of two equal ranges,
    // one may have been cut by an earlier call and the other not yet.
    other->Validated();
    *same = other->span_ == span_ ? TRUE : FALSE;
    return S_OK;
  });
}

HRESULT TextRangeProvider::CompareEndpoints(TextPatternRangeEndpoint endpoint, ITextRangeProvider* targetRange,
                                            TextPatternRangeEndpoint targetEndpoint, int* order) {
  return Guarded(element_->WindowThread(), [&] {
    if (order == nullptr) return E_POINTER;
    *order = 0;
    if (!IsKnownEndpoint(endpoint) || !IsKnownEndpoint(targetEndpoint)) return E_INVALIDARG;
    Validated();
    const ComPtr<TextRangeProvider> other = SameBoxRange(targetRange);
    if (!other) return E_INVALIDARG;
    other->Validated();
    // The offsets are unsigned, so they are compared rather than subtracted, which would wrap: 4
    // against 9 gives -1.
    const std::size_t mine = EndpointOf(endpoint);
    const std::size_t theirs = other->EndpointOf(targetEndpoint);
    *order = mine < theirs ? -1 : mine > theirs ? 1 : 0;
    return S_OK;
  });
}

HRESULT TextRangeProvider::ExpandToEnclosingUnit(TextUnit unit) {
  return Guarded(element_->WindowThread(), [&] {
    if (!IsKnownUnit(unit)) return E_INVALIDARG;
    AccessibleText& text = Validated();
    // Only the start counts. The old end is dropped, so a range longer than one unit shrinks to
    // the unit its start lies in.
    span_ = UnitWalk(text, unit).At(span_.start);
    return S_OK;
  });
}

// The direction has no name because it cannot matter: the match is the whole range or nothing.
HRESULT TextRangeProvider::FindAttribute(TEXTATTRIBUTEID attribute, VARIANT value, BOOL, ITextRangeProvider** found) {
  return Guarded(element_->WindowThread(), [&] {
    if (found == nullptr) return E_POINTER;
    *found = nullptr;
    if (!IsTextAttribute(attribute)) return E_INVALIDARG;
    AccessibleText& text = Validated();
    // One look throughout: the whole range has the value, or none of it.
    OwnedVariant own;
    // No match, which includes an empty range, is a success with a null result and not an error.
    if (span_.start < span_.end && AttributeValue(text, attribute, own.value) && SameValue(own.value, value))
      *found = new TextRangeProvider(*element_, span_);
    return S_OK;
  });
}

HRESULT TextRangeProvider::FindText(BSTR text, BOOL backward, BOOL ignoreCase, ITextRangeProvider** found) {
  return Guarded(element_->WindowThread(), [&] {
    if (found == nullptr) return E_POINTER;
    *found = nullptr;
    const auto length = Functions().sysStringLen;
    // A BSTR carries its own length, and the function that reads it comes from the table, where it
    // may be null.
    if (text == nullptr || length == nullptr || length(text) == 0) return E_INVALIDARG;
    AccessibleText& box = Validated();
    // Searched in the text's own bytes, so nothing of the day is copied.
    std::string needle;
    std::optional<trinoke::TextRange> at;
    if (box.AccessibleEncoding() == trinoke::TextEncoding::kUtf8) {
      trinoke::AppendUtf8Of(std::u16string_view(reinterpret_cast<const char16_t*>(text), length(text)), needle);
      at = trinoke::FindUtf8(box.AccessibleBytes(), box.AccessibleLines(), span_.start, span_.end, needle,
                             backward != FALSE, ignoreCase != FALSE);
    } else {
      // A needle the code page cannot express is simply not found: success with a null range.
      if (!CodePageNeedle(std::wstring_view(text, length(text)), needle)) return S_OK;
      at = trinoke::FindCharacters(box.AccessibleBytes(), box.AccessibleLines(), span_.start, span_.end, needle,
                                   backward != FALSE, ignoreCase != FALSE);
    }
    // The search reports offsets into the whole text, not into the span, so they go into the new
    // range unchanged.
    if (at) *found = new TextRangeProvider(*element_, {at->start, at->end});
    return S_OK;
  });
}

HRESULT TextRangeProvider::GetAttributeValue(TEXTATTRIBUTEID attribute, VARIANT* value) {
  return Guarded(element_->WindowThread(), [&] {
    if (value == nullptr) return E_POINTER;
    // Set before the checks that can fail, so that the client never finds an uninitialised type in
    // its VARIANT.
    value->vt = VT_EMPTY;
    if (!IsTextAttribute(attribute)) return E_INVALIDARG;
    // A known attribute the box lacks succeeds with the reserved marker, unlike an unknown id,
    // which is an error.
    if (!AttributeValue(Validated(), attribute, *value)) SetNotSupported(*value);
    return S_OK;
  });
}

HRESULT TextRangeProvider::GetBoundingRectangles(SAFEARRAY** rectangles) {
  return Guarded(element_->WindowThread(), [&] {
    if (rectangles == nullptr) return E_POINTER;
    *rectangles = nullptr;
    std::vector<double> values;
    // Each rectangle becomes four numbers: left, top, width and height. A RECT of 10, 20, 110, 36
    // adds 10, 20, 100, 16.
    for (const RECT& box : Validated().ScreenRectangles(span_)) {
      values.push_back(box.left);
      values.push_back(box.top);
      values.push_back(box.right - box.left);
      values.push_back(box.bottom - box.top);
    }
    *rectangles = NewDoubleArray(values);
    return S_OK;
  });
}

HRESULT TextRangeProvider::GetEnclosingElement(IRawElementProviderSimple** element) {
  return Guarded(element_->WindowThread(), [&] {
    if (element == nullptr) return E_POINTER;
    *element = nullptr;
    Validated();
    // The client releases what it receives, so it needs a reference of its own; otherwise its
    // release would use up the one element_ holds.
    element_->AddRef();
    *element = element_.Get();
    return S_OK;
  });
}

HRESULT TextRangeProvider::GetText(int maxLength, BSTR* text) {
  return Guarded(element_->WindowThread(), [&] {
    if (text == nullptr) return E_POINTER;
    *text = nullptr;
    // -1 asks for the text without a limit; zero is valid and gives an empty string.
    if (maxLength < -1) return E_INVALIDARG;
    // Must run before span_ is read below: substr throws for a start beyond the text, and the
    // subtraction needs start <= end.
    const std::string& bytes = Validated().AccessibleBytes();
    std::string_view wanted = std::string_view(bytes).substr(span_.start, span_.end - span_.start);
    // Every character is at most two bytes and at least one UTF-16 unit:
    // maxLength units come from at most twice as many bytes (three in
    // UTF-8).
    const bool utf8 = Validated().AccessibleEncoding() == trinoke::TextEncoding::kUtf8;
    // Cutting the bytes first avoids converting a long text for a short answer. With maxLength 4
    // in UTF-8, 12 bytes are converted; if they are ASCII they give 12 units, and the resize below
    // cuts these to 4.
    if (maxLength >= 0) wanted = wanted.substr(0, (utf8 ? 3 : 2) * static_cast<std::size_t>(maxLength));
    std::wstring wide = utf8 ? WideFromUtf8(wanted) : WideFromCodePage(wanted);
    if (maxLength >= 0 && wide.size() > static_cast<std::size_t>(maxLength))
      wide.resize(static_cast<std::size_t>(maxLength));
    *text = NewString(wide);
    return S_OK;
  });
}

HRESULT TextRangeProvider::Move(TextUnit unit, int count, int* moved) {
  return Guarded(element_->WindowThread(), [&] {
    if (moved == nullptr) return E_POINTER;
    *moved = 0;
    if (!IsKnownUnit(unit)) return E_INVALIDARG;
    const UnitWalk walk(Validated(), unit);
    // A zero count leaves the range as it is and does not widen it to a whole unit.
    if (count == 0) return S_OK;
    if (span_.start == span_.end) {
      // An empty range, such as the caret, stays empty and moves from unit
      // start to unit start, up to the end of the text.
      *moved = walk.Move(span_.start, count, UnitWalk::EndOfText::kWhereAUnitStarts);
      span_.end = span_.start;
      return S_OK;
    }
    // A range of text moves as whole units: from the start of the unit it
    // begins in, to a unit it then covers.
    std::size_t start = walk.At(span_.start).start;
    *moved = walk.Move(start, count, UnitWalk::EndOfText::kNever);
    // Over units {0, 3} and {3, 6}, a range {1, 5} moved by 1 starts from 0, steps to 3 and
    // becomes {3, 6}. kNever keeps the start off the end of the text, where there is no further
    // unit to cover.
    span_ = walk.At(start);
    return S_OK;
  });
}

HRESULT TextRangeProvider::MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit, int count, int* moved) {
  return Guarded(element_->WindowThread(), [&] {
    if (moved == nullptr) return E_POINTER;
    *moved = 0;
    if (!IsKnownUnit(unit) || !IsKnownEndpoint(endpoint)) return E_INVALIDARG;
    // Validated() may change span_, and the walk takes the text's length when it is made, so this
    // comes before the endpoint is touched.
    const UnitWalk walk(Validated(), unit);
    // A reference, so the walk moves the endpoint in span_ itself. It may reach the end of the
    // text, since a range could not cover the last unit otherwise.
    std::size_t& moving = Endpoint(endpoint);
    *moved = walk.Move(moving, count, UnitWalk::EndOfText::kAlways);
    TakeOtherEndpointAlong(endpoint);
    return S_OK;
  });
}

HRESULT TextRangeProvider::MoveEndpointByRange(TextPatternRangeEndpoint endpoint, ITextRangeProvider* targetRange,
                                               TextPatternRangeEndpoint targetEndpoint) {
  return Guarded(element_->WindowThread(), [&] {
    if (!IsKnownEndpoint(endpoint) || !IsKnownEndpoint(targetEndpoint)) return E_INVALIDARG;
    Validated();
    const ComPtr<TextRangeProvider> other = SameBoxRange(targetRange);
    if (!other) return E_INVALIDARG;
    // An unfitted target could hand over an offset beyond the text, which this range would then
    // keep.
    other->Validated();
    // The target may be this very range: setting its start to its own end makes it empty there.
    Endpoint(endpoint) = other->EndpointOf(targetEndpoint);
    TakeOtherEndpointAlong(endpoint);
    return S_OK;
  });
}

HRESULT TextRangeProvider::Select() {
  return Guarded(element_->WindowThread(), [&] {
    // The object of a call is evaluated before its arguments, so the offsets passed are the ones
    // Validated() has just fitted.
    Validated().SelectText(span_.start, span_.end);
    return S_OK;
  });
}

HRESULT TextRangeProvider::AddToSelection() {
  return Guarded(element_->WindowThread(), [&] {
    Validated();
    // One selection at a time.
    return kInvalidOperation;
  });
}

HRESULT TextRangeProvider::RemoveFromSelection() {
  return Guarded(element_->WindowThread(), [&] {
    // Refused for the same reason as adding, but only after a missing box has been reported.
    Validated();
    return kInvalidOperation;
  });
}

HRESULT TextRangeProvider::ScrollIntoView(BOOL alignToTop) {
  return Guarded(element_->WindowThread(), [&] {
    Validated().ScrollSpanIntoView(span_, alignToTop != FALSE);
    return S_OK;
  });
}

HRESULT TextRangeProvider::GetChildren(SAFEARRAY** children) {
  return Guarded(element_->WindowThread(), [&] {
    if (children == nullptr) return E_POINTER;
    *children = nullptr;
    // Called for its exception alone; a box that is still there answers with an array of no
    // children.
    Validated();
    *children = NewUnknownArray({});
    return S_OK;
  });
}

}  // namespace win::uia
