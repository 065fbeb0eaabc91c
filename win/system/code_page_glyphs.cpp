/*
 * Turns a one- or two-byte code into the character to draw. The table has one block of 256 entries
 * for each high byte, and the system's conversion fills a block on its first use.
 */
#include "win/system/code_page_glyphs.h"

#include <array>
#include <memory>

#include "core/shift_jis.h"
#include "core/text_wrap.h"
#include "core/utf16_text.h"

namespace win {
namespace {

using GlyphBlock = std::array<wchar_t, 256>;

// Lead 0 stands for the single bytes, so those are converted alone and not as a pair.
std::unique_ptr<GlyphBlock> BuildBlock(unsigned lead) {
  auto glyphs = std::make_unique<GlyphBlock>();
  for (unsigned trail = 0; trail < 256; ++trail) {
    wchar_t converted[2] = {};
    int count = 0;
    if (lead == 0) {
      if (trinoke::IsBlankCode(trail)) {
        (*glyphs)[trail] = L' ';
        continue;
      }
      const char byte = static_cast<char>(trail);
      count = MultiByteToWideChar(trinoke::kShiftJisCodePage, MB_ERR_INVALID_CHARS, &byte, 1, converted, 2);
    } else {
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      count = MultiByteToWideChar(trinoke::kShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes, 2, converted, 2);
    }
    (*glyphs)[trail] = count == 1 ? converted[0] : static_cast<wchar_t>(trinoke::kNoFormCharacter);
  }
  return glyphs;
}

}  // namespace

wchar_t GlyphOfCode(unsigned code) {
  // The program has one thread: the blocks need no lock.
  static std::array<std::unique_ptr<GlyphBlock>, 256> blocks;
  // 0x82A0 gives block 0x82 and entry 0xA0.
  const unsigned lead = (code >> 8) & 0xFF;
  std::unique_ptr<GlyphBlock>& block = blocks[lead];
  if (!block) block = BuildBlock(lead);
  return (*block)[code & 0xFF];
}

}  // namespace win
