/*
 * Answers text attributes from the box's one look: the font attributes are measured from its font,
 * the colours are read from it, and read-only and culture are constants. Nothing is kept between
 * calls, so an answer follows the look the box has at that moment.
 */
#include "win/uia/text_attributes.h"

#include "win/uia/com_values.h"
#include "win/uia/font_metrics.h"

namespace win::uia {
namespace {

constexpr LCID kJapanese = MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT);

}  // namespace

bool IsTextAttribute(TEXTATTRIBUTEID attribute) {
  return attribute >= kFirstTextAttribute && attribute <= kLastTextAttribute;
}

bool AttributeValue(AccessibleText& text, TEXTATTRIBUTEID attribute, VARIANT& value) {
  switch (attribute) {
    case kIsReadOnlyAttribute:
      SetBool(value, true);
      return true;
    case kFontNameAttribute:
      SetString(value, FaceNameOf(text.Looks().font));
      return true;
    case kFontSizeAttribute:
      SetDouble(value, MetricsOf(text.Looks().font).pointSize);
      return true;
    case kFontWeightAttribute:
      SetInt(value, MetricsOf(text.Looks().font).weight);
      return true;
    case kIsItalicAttribute:
      SetBool(value, MetricsOf(text.Looks().font).italic);
      return true;
    case kForegroundColorAttribute:
      SetInt(value, static_cast<int>(text.Looks().text));
      return true;
    case kBackgroundColorAttribute:
      SetInt(value, static_cast<int>(text.Looks().background));
      return true;
    case kCultureAttribute:
      // The diary is Japanese text, so a reader speaks it with a Japanese voice.
      SetInt(value, static_cast<int>(kJapanese));
      return true;
    default:
      // The value is left untouched here, so the caller decides what false means:
      // GetAttributeValue fills in the not-supported value, FindAttribute finds nothing.
      return false;
  }
}

}  // namespace win::uia
