#include "win/uia/text_range_provider.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/shift_jis.h"
#include "core/text_wrap.h"
#include "core/utf16_text.h"
#include "win/uia/com_values.h"
#include "win/uia/element_provider.h"
#include "win/uia/system_functions.h"

namespace win::uia {
namespace {

constexpr LCID kJapanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT);

// Under this identifier a range gives itself, so the ranges a client hands
// back are known for ours. {6b1c5f0e-2d4a-4c59-9a3e-7f20b8d1c4a7}
constexpr GUID kOwnRange{0x6b1c5f0e, 0x2d4a, 0x4c59, {0x9a, 0x3e, 0x7f, 0x20, 0xb8, 0xd1, 0xc4, 0xa7}};

bool IsKnownUnit(TextUnit unit) { return unit >= TextUnit_Character && unit <= TextUnit_Document; }

// Steps through the text by one unit. Format, page and document are all the
// whole text: it has one look throughout and no pages.
class UnitWalk {
 public:
  // Whether a move forward may end at the end of the text.
  enum class EndOfText {
    kAlways,
    // Only where an empty unit starts there: after a last line break, or
    // for characters. A caret moved by rows stops on the last row rather
    // than after it, where it would read that row again.
    kWhereAUnitStarts,
    kNever,
  };

  UnitWalk(AccessibleText& text, TextUnit unit) : text_(text), unit_(unit), length_(text.AccessibleBytes().size()) {}

  std::size_t Length() const { return length_; }

  TextSpan At(std::size_t offset) const {
    switch (unit_) {
      case TextUnit_Character:
        return text_.CharacterSpan(offset);
      case TextUnit_Word:
        return text_.WordSpan(offset);
      case TextUnit_Line:
        return text_.RowSpan(offset);
      case TextUnit_Paragraph:
        return text_.ParagraphSpan(offset);
      default:
        return {0, length_};
    }
  }

  // Where the next unit after the one holding offset starts. Always moves
  // on, so no walk can stall on a span that does not.
  std::size_t Next(std::size_t offset) const {
    const std::size_t end = At(offset).end;
    if (end > offset) return std::min(end, length_);
    const std::size_t character = text_.CharacterSpan(offset).end;
    return character > offset ? character : std::min(offset + 1, length_);
  }

  // Where the unit holding offset starts, or the one before when offset is
  // a start already.
  std::size_t Previous(std::size_t offset) const {
    const std::size_t start = At(offset).start;
    if (start < offset) return start;
    const std::size_t before = At(offset - 1).start;
    return before < offset ? before : offset - 1;
  }

  // Moves offset over count unit starts, forward or backward; the number
  // moved comes back.
  int Move(std::size_t& offset, int count, EndOfText end) const {
    int moved = 0;
    while (moved < count && offset < length_) {
      const std::size_t next = Next(offset);
      if (next >= length_ && !MayReachEnd(end)) break;
      offset = next;
      ++moved;
    }
    while (moved > count && offset > 0) {
      offset = Previous(offset);
      --moved;
    }
    return moved;
  }

 private:
  bool MayReachEnd(EndOfText end) const {
    if (end != EndOfText::kWhereAUnitStarts) return end == EndOfText::kAlways;
    const TextSpan last = At(length_);
    return last.start == last.end;
  }

  AccessibleText& text_;
  TextUnit unit_;
  std::size_t length_;
};

// The text of a span one character at a time, with where each UTF-16 unit
// came from, for searching it and finding the bytes of what was found.
struct MappedText {
  std::wstring wide;
  std::vector<std::size_t> offsets;  // of each unit, and the span's end after the last
};

MappedText MapText(const std::string& bytes, TextSpan span) {
  MappedText mapped;
  std::size_t offset = span.start;
  while (offset < span.end) {
    const std::size_t length = trinoke::CharacterLength(bytes, offset, span.end);
    const auto first = static_cast<unsigned char>(bytes[offset]);
    if (length == 1 && first < 0x80) {
      mapped.wide.push_back(static_cast<wchar_t>(first));
      mapped.offsets.push_back(offset);
    } else {
      wchar_t converted[2] = {};
      int count = MultiByteToWideChar(trinoke::kShiftJisCodePage, 0, bytes.data() + offset, static_cast<int>(length),
                                      converted, 2);
      if (count <= 0) {
        converted[0] = static_cast<wchar_t>(trinoke::kNoFormCharacter);  // as the box shows a byte that is no character
        count = 1;
      }
      for (int i = 0; i < count; ++i) {
        mapped.wide.push_back(converted[i]);
        mapped.offsets.push_back(offset);
      }
    }
    offset += length;
  }
  mapped.offsets.push_back(span.end);
  return mapped;
}

void ToUpper(std::wstring& text) {
  if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
}

double PointSize(HFONT font, int& weight, bool& italic) {
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return 0;
  const HGDIOBJ old = SelectObject(screen, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  weight = static_cast<int>(metrics.tmWeight);
  italic = metrics.tmItalic != 0;
  // The character height, without the room above accents, in points.
  const int pixels = static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading);
  return pixelsPerInch > 0 ? pixels * 72.0 / pixelsPerInch : 0;
}

std::wstring FaceName(HFONT font) {
  LOGFONTW logFont{};
  const HGDIOBJ object = font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT);
  if (GetObjectW(object, sizeof logFont, &logFont) == 0) return {};
  return logFont.lfFaceName;
}

// The value of one attribute over the text, which has one look throughout;
// false for an attribute the box does not know.
bool AttributeValue(AccessibleText& text, TEXTATTRIBUTEID attribute, VARIANT& value) {
  const TextLooks looks = text.Looks();
  int weight = FW_NORMAL;
  bool italic = false;
  switch (attribute) {
    case kIsReadOnlyAttribute:
      SetBool(value, true);
      return true;
    case kFontNameAttribute:
      SetString(value, FaceName(looks.font));
      return true;
    case kFontSizeAttribute:
      SetDouble(value, PointSize(looks.font, weight, italic));
      return true;
    case kFontWeightAttribute:
      PointSize(looks.font, weight, italic);
      SetInt(value, weight);
      return true;
    case kIsItalicAttribute:
      PointSize(looks.font, weight, italic);
      SetBool(value, italic);
      return true;
    case kForegroundColorAttribute:
      SetInt(value, static_cast<int>(looks.text));
      return true;
    case kBackgroundColorAttribute:
      SetInt(value, static_cast<int>(looks.background));
      return true;
    case kCultureAttribute:
      // The diary is Japanese text, so a reader speaks it with a Japanese voice.
      SetInt(value, static_cast<int>(kJapanese));
      return true;
    default:
      return false;
  }
}

bool SameValue(const VARIANT& a, const VARIANT& b) {
  if (a.vt != b.vt) return false;
  switch (a.vt) {
    case VT_BOOL:
      return (a.boolVal != VARIANT_FALSE) == (b.boolVal != VARIANT_FALSE);
    case VT_I4:
      return a.lVal == b.lVal;
    case VT_R8:
      return a.dblVal == b.dblVal;
    case VT_BSTR: {
      const auto length = Functions().sysStringLen;
      if (a.bstrVal == nullptr || b.bstrVal == nullptr || length == nullptr) return a.bstrVal == b.bstrVal;
      return std::wstring_view(a.bstrVal, length(a.bstrVal)) == std::wstring_view(b.bstrVal, length(b.bstrVal));
    }
    default:
      return false;
  }
}

// Frees what a VARIANT made here holds.
class OwnedVariant {
 public:
  OwnedVariant() { value.vt = VT_EMPTY; }
  OwnedVariant(const OwnedVariant&) = delete;
  OwnedVariant& operator=(const OwnedVariant&) = delete;
  ~OwnedVariant() {
    if (value.vt == VT_BSTR && Functions().sysFreeString != nullptr) Functions().sysFreeString(value.bstrVal);
    if (value.vt == VT_UNKNOWN && value.punkVal != nullptr) value.punkVal->Release();
  }
  VARIANT value;
};

}  // namespace

TextRangeProvider::TextRangeProvider(ElementProvider& element, TextSpan span)
    : ComObject(kITextRangeProvider), element_(&element), span_(span) {}

const GUID& TextRangeProvider::OwnIdentity() const { return kOwnRange; }

AccessibleText& TextRangeProvider::Validated() {
  AccessibleText& text = element_->Text();
  const std::size_t length = text.AccessibleBytes().size();
  span_.start = std::min(span_.start, length);
  span_.end = std::clamp(span_.end, span_.start, length);
  if (span_.start < length) span_.start = text.CharacterSpan(span_.start).start;
  if (span_.end < length) span_.end = text.CharacterSpan(span_.end).start;
  return text;
}

Reference<TextRangeProvider> TextRangeProvider::SameBoxRange(ITextRangeProvider* range) const {
  void* own = nullptr;
  if (range == nullptr || FAILED(range->QueryInterface(kOwnRange, &own)) || own == nullptr) return {};
  auto other = Reference<TextRangeProvider>::Adopt(static_cast<TextRangeProvider*>(own));
  if (other->element_.Get() != element_.Get()) return {};
  return other;
}

std::size_t& TextRangeProvider::Endpoint(TextPatternRangeEndpoint endpoint) {
  return endpoint == TextPatternRangeEndpoint_Start ? span_.start : span_.end;
}

std::size_t TextRangeProvider::EndpointOf(TextPatternRangeEndpoint endpoint) const {
  return endpoint == TextPatternRangeEndpoint_Start ? span_.start : span_.end;
}

void TextRangeProvider::TakeOtherEndpointAlong(TextPatternRangeEndpoint moved) {
  if (span_.start <= span_.end) return;
  if (moved == TextPatternRangeEndpoint_Start)
    span_.end = span_.start;
  else
    span_.start = span_.end;
}

HRESULT TextRangeProvider::Clone(ITextRangeProvider** clone) {
  return Guarded([&] {
    if (clone == nullptr) return E_POINTER;
    *clone = nullptr;
    Validated();
    *clone = new TextRangeProvider(*element_, span_);
    return S_OK;
  });
}

HRESULT TextRangeProvider::Compare(ITextRangeProvider* range, BOOL* same) {
  return Guarded([&] {
    if (same == nullptr) return E_POINTER;
    *same = FALSE;
    Validated();
    const Reference<TextRangeProvider> other = SameBoxRange(range);
    if (!other) return range == nullptr ? E_INVALIDARG : S_OK;
    other->Validated();
    *same = other->span_ == span_ ? TRUE : FALSE;
    return S_OK;
  });
}

HRESULT TextRangeProvider::CompareEndpoints(TextPatternRangeEndpoint endpoint, ITextRangeProvider* targetRange,
                                            TextPatternRangeEndpoint targetEndpoint, int* order) {
  return Guarded([&] {
    if (order == nullptr) return E_POINTER;
    *order = 0;
    Validated();
    const Reference<TextRangeProvider> other = SameBoxRange(targetRange);
    if (!other) return E_INVALIDARG;
    other->Validated();
    const std::size_t mine = EndpointOf(endpoint);
    const std::size_t theirs = other->EndpointOf(targetEndpoint);
    *order = mine < theirs ? -1 : mine > theirs ? 1 : 0;
    return S_OK;
  });
}

HRESULT TextRangeProvider::ExpandToEnclosingUnit(TextUnit unit) {
  return Guarded([&] {
    if (!IsKnownUnit(unit)) return E_INVALIDARG;
    AccessibleText& text = Validated();
    span_ = UnitWalk(text, unit).At(span_.start);
    return S_OK;
  });
}

HRESULT TextRangeProvider::FindAttribute(TEXTATTRIBUTEID attribute, VARIANT value, BOOL, ITextRangeProvider** found) {
  return Guarded([&] {
    if (found == nullptr) return E_POINTER;
    *found = nullptr;
    AccessibleText& text = Validated();
    // One look throughout: the whole range has the value, or none of it.
    OwnedVariant own;
    if (span_.start < span_.end && AttributeValue(text, attribute, own.value) && SameValue(own.value, value))
      *found = new TextRangeProvider(*element_, span_);
    return S_OK;
  });
}

HRESULT TextRangeProvider::FindText(BSTR text, BOOL backward, BOOL ignoreCase, ITextRangeProvider** found) {
  return Guarded([&] {
    if (found == nullptr) return E_POINTER;
    *found = nullptr;
    const auto length = Functions().sysStringLen;
    if (text == nullptr || length == nullptr || length(text) == 0) return E_INVALIDARG;
    AccessibleText& box = Validated();
    std::wstring wanted(text, length(text));
    MappedText mapped = MapText(box.AccessibleBytes(), span_);
    if (ignoreCase) {
      ToUpper(wanted);
      ToUpper(mapped.wide);
    }
    const std::size_t at = backward ? mapped.wide.rfind(wanted) : mapped.wide.find(wanted);
    if (at == std::wstring::npos) return S_OK;
    *found = new TextRangeProvider(*element_, {mapped.offsets[at], mapped.offsets[at + wanted.size()]});
    return S_OK;
  });
}

HRESULT TextRangeProvider::GetAttributeValue(TEXTATTRIBUTEID attribute, VARIANT* value) {
  return Guarded([&] {
    if (value == nullptr) return E_POINTER;
    value->vt = VT_EMPTY;
    if (!AttributeValue(Validated(), attribute, *value)) SetNotSupported(*value);
    return S_OK;
  });
}

HRESULT TextRangeProvider::GetBoundingRectangles(SAFEARRAY** rectangles) {
  return Guarded([&] {
    if (rectangles == nullptr) return E_POINTER;
    *rectangles = nullptr;
    std::vector<double> values;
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
  return Guarded([&] {
    if (element == nullptr) return E_POINTER;
    *element = nullptr;
    Validated();
    element_->AddRef();
    *element = element_.Get();
    return S_OK;
  });
}

HRESULT TextRangeProvider::GetText(int maxLength, BSTR* text) {
  return Guarded([&] {
    if (text == nullptr) return E_POINTER;
    *text = nullptr;
    if (maxLength < -1) return E_INVALIDARG;
    const std::string& bytes = Validated().AccessibleBytes();
    std::wstring wide = WideFromCodePage(std::string_view(bytes).substr(span_.start, span_.end - span_.start));
    if (maxLength >= 0 && wide.size() > static_cast<std::size_t>(maxLength))
      wide.resize(static_cast<std::size_t>(maxLength));
    *text = NewString(wide);
    return S_OK;
  });
}

HRESULT TextRangeProvider::Move(TextUnit unit, int count, int* moved) {
  return Guarded([&] {
    if (moved == nullptr) return E_POINTER;
    *moved = 0;
    if (!IsKnownUnit(unit)) return E_INVALIDARG;
    const UnitWalk walk(Validated(), unit);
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
    span_ = walk.At(start);
    return S_OK;
  });
}

HRESULT TextRangeProvider::MoveEndpointByUnit(TextPatternRangeEndpoint endpoint, TextUnit unit, int count, int* moved) {
  return Guarded([&] {
    if (moved == nullptr) return E_POINTER;
    *moved = 0;
    if (!IsKnownUnit(unit)) return E_INVALIDARG;
    const UnitWalk walk(Validated(), unit);
    std::size_t& moving = Endpoint(endpoint);
    *moved = walk.Move(moving, count, UnitWalk::EndOfText::kAlways);
    TakeOtherEndpointAlong(endpoint);
    return S_OK;
  });
}

HRESULT TextRangeProvider::MoveEndpointByRange(TextPatternRangeEndpoint endpoint, ITextRangeProvider* targetRange,
                                               TextPatternRangeEndpoint targetEndpoint) {
  return Guarded([&] {
    Validated();
    const Reference<TextRangeProvider> other = SameBoxRange(targetRange);
    if (!other) return E_INVALIDARG;
    other->Validated();
    Endpoint(endpoint) = other->EndpointOf(targetEndpoint);
    TakeOtherEndpointAlong(endpoint);
    return S_OK;
  });
}

HRESULT TextRangeProvider::Select() {
  return Guarded([&] {
    Validated().SelectText(span_.start, span_.end);
    return S_OK;
  });
}

HRESULT TextRangeProvider::AddToSelection() {
  return Guarded([&] {
    Validated();
    // One selection at a time.
    return kInvalidOperation;
  });
}

HRESULT TextRangeProvider::RemoveFromSelection() {
  return Guarded([&] {
    Validated();
    return kInvalidOperation;
  });
}

HRESULT TextRangeProvider::ScrollIntoView(BOOL alignToTop) {
  return Guarded([&] {
    Validated().ScrollSpanIntoView(span_, alignToTop != FALSE);
    return S_OK;
  });
}

HRESULT TextRangeProvider::GetChildren(SAFEARRAY** children) {
  return Guarded([&] {
    if (children == nullptr) return E_POINTER;
    *children = nullptr;
    Validated();
    *children = NewUnknownArray({});
    return S_OK;
  });
}

}  // namespace win::uia
