#include "win/base/font.h"

#include "core/exceptions.h"
#include "core/texts.h"

namespace win {

OwnedFont MakeFont(const FontSpec& spec) {
  LOGFONTA logFont{};
  // A negative height asks for the character height rather than the cell's.
  logFont.lfHeight = -spec.height;
  logFont.lfWeight = FW_NORMAL;
  logFont.lfCharSet = spec.charset;
  logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
  logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  logFont.lfQuality = DEFAULT_QUALITY;
  logFont.lfPitchAndFamily = DEFAULT_PITCH;
  lstrcpynA(logFont.lfFaceName, spec.face.c_str(), LF_FACESIZE);
  OwnedFont font(CreateFontIndirectA(&logFont));
  if (!font) throw trinoke::Exception(trinoke::texts::kFontNotMade);
  return font;
}

}  // namespace win
