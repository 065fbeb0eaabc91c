// Display lines of random Shift-JIS text at random box widths and character
// widths, checked against a plain reading of the line-breaking rules
// written again here, code by code:
//  - the rows cover every byte once, in order, and each holds at least one
//    character;
//  - no row starts inside a double-byte character;
//  - a row's ink (up to the end of its last character that is not a blank;
//    blanks at its end hang past the edge) fits the box, unless the row
//    holds one character and the blanks after it;
//  - every row ends at a place where a break is allowed, unless no such
//    place is left in the row where what comes before it fits (the row is
//    then cut at the last character that fits: the one exception to the
//    line-start and line-end rules);
//  - and at the last such place: a row is never shorter than the rules
//    make it.
// The characters of the placement cut at the box's edge are those of the
// whole placement that start left of it.
//
// Input: two bytes of box width, one of tab width, one for the character
// widths, then the text. A byte 0xFF takes the next byte as the index of
// one of the characters the rules name, so the fuzzer reaches them.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_wrap.h"

namespace {

constexpr std::string_view kNamedCharacters[] = {
    "\x81\x41", "\x81\x42", "\x81\x43", "\x81\x44", "\x81\x45", "\x81\x48", "\x81\x49",  // 、。，．・？！
    "\x81\x5b", "\x81\x58", "\x81\x54", "\x81\x76", "\x81\x78", "\x81\x6a", "\x81\x66",  // ー々ゝ」』）’
    "\x81\x68", "\x81\x75", "\x81\x77", "\x81\x69", "\x81\x65", "\x81\x67", "\x81\x63",  // ”「『（‘“…
    "\x81\x64", "\x82\xc1", "\x83\x40", "\x83\x96", "\x82\xa0", "\x8a\xbf", "\x81\x40",  // ‥っァヶあ漢　
    "\x95\x5c", "\x88\x9f", "\x83\x5c", "\xb1",     "\xa1",     "\xa2",     "\xa3",      // 表亜ソｱ｡｢｣
    "\xb0",     "\xde",     "\xaf",     " ",        "\t",       "a",        "Z",         // ｰﾞｯ
    "0",        "/",        "-",        "?",        "&",        "=",        "(",         //
    ")",        ".",        ",",        "!",        "[",        "]",        "{",         //
    "}",        "\x82",     "\n",       "\x7f",     "\x81\x5c", "\x81\x93", "\x81\x8e",  // a lone lead byte ―％℃
    "\x81\x8b", "\x81\x91", "\x81\xf1", "%",        "\x81\x8f", "\x81\x90", "\x81\x92",  // °￠‰ ￥＄￡
    "\x81\x7d", "\x87\x82", "\xfa\x59", "$",        "+",        "\\",                    // ±№№
};

// ---- the rules, read plainly ----------------------------------------------

struct Character {
  std::size_t offset;
  std::size_t length;
  unsigned code;
};

std::vector<Character> Characters(std::string_view text) {
  std::vector<Character> characters;
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    if (lead && i + 1 < text.size()) {
      characters.push_back({i, 2, byte * 256u + static_cast<unsigned char>(text[i + 1])});
      i += 2;
    } else {
      characters.push_back({i, 1, byte});
      i += 1;
    }
  }
  return characters;
}

bool IsBlank(const Character& c) { return c.length == 1 && (c.code <= 0x20 || c.code == 0x7F); }
bool IsJapanese(const Character& c) { return c.length == 2 || (c.code >= 0xA1 && c.code <= 0xDF); }
bool IsAsciiLetterOrDigit(const Character& c) {
  return c.length == 1 &&
         ((c.code >= '0' && c.code <= '9') || (c.code >= 'A' && c.code <= 'Z') || (c.code >= 'a' && c.code <= 'z'));
}
bool IsOneOf(const Character& c, std::size_t length, std::initializer_list<unsigned> codes) {
  if (c.length != length) return false;
  for (const unsigned code : codes)
    if (c.code == code) return true;
  return false;
}

bool MayNotStartARow(const Character& c) {
  // ）」』】〕〉》］｝’” 、。，．・：；？！ ー ヽヾゝゞ々 and the small kana;
  // the units °′″℃￠％‰ and %; half-width ｡｣､･ｰ, the small ｧ-ｯ and the
  // sound marks ﾞﾟ.
  return IsOneOf(c, 2, {0x816A, 0x8176, 0x8178, 0x817A, 0x816C, 0x8172, 0x8174, 0x816E, 0x8170, 0x8166, 0x8168,
                        0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148, 0x8149, 0x815B, 0x8152,
                        0x8153, 0x8154, 0x8155, 0x8158, 0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1,
                        0x82E3, 0x82E5, 0x82EC, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385,
                        0x8387, 0x838E, 0x8395, 0x8396, 0x818B, 0x818C, 0x818D, 0x818E, 0x8191, 0x8193, 0x81F1}) ||
         IsOneOf(c, 1, {0xA1, 0xA3, 0xA4, 0xA5, 0xB0, 0xDE, 0xDF, '%'}) ||
         (c.length == 1 && c.code >= 0xA7 && c.code <= 0xAF);
}

bool MayNotEndARow(const Character& c) {
  // （「『【〔〈《［｛‘“ and half-width ｢
  return IsOneOf(c, 2, {0x8169, 0x8175, 0x8177, 0x8179, 0x816B, 0x8171, 0x8173, 0x816D, 0x816F, 0x8165, 0x8167}) ||
         IsOneOf(c, 1, {0xA2});
}

// Whether a row that starts with row[0] may end before `next`, row being
// the characters from the row's start up to there.
bool BreakAllowed(std::span<const Character> row, const Character& next) {
  const Character& previous = row.back();
  if (IsBlank(next) || MayNotStartARow(next)) return false;
  if (IsBlank(previous)) {
    for (std::size_t i = row.size(); i-- > 0;)
      if (!IsBlank(row[i])) return !MayNotEndARow(row[i]);
    return true;
  }
  if (MayNotEndARow(previous)) return false;
  // The signs ±￥＄￡№ and $ + \ before an amount, unless blanks follow them.
  if (IsOneOf(previous, 2, {0x817D, 0x818F, 0x8190, 0x8192, 0x8782, 0xFA59}) || IsOneOf(previous, 1, {'$', '+', '\\'}))
    return false;
  if (IsOneOf(previous, 2, {0x8163, 0x8164, 0x815C}) && next.length == 2 && next.code == previous.code) return false;
  if (IsJapanese(next)) return !IsOneOf(previous, 1, {'(', '[', '{'});
  if (IsJapanese(previous)) return !IsOneOf(next, 1, {')', ']', '}', ',', '.', ':', ';', '!', '?'});
  return IsOneOf(previous, 1, {'/', '-', '?', '&', '='}) && row.size() >= 2 &&
         IsAsciiLetterOrDigit(row[row.size() - 2]) && IsAsciiLetterOrDigit(next);
}

struct Font {
  unsigned seed;
  int tabWidth;
  int Width(unsigned code) const {
    if (code < 0x20 || code == 0x7F) code = ' ';
    const unsigned spread = (code * 2654435761u) >> 28;  // 0..15
    if ((seed & 1) != 0 && spread == 0) return 0;
    return static_cast<int>((code < 256 ? 3 + spread % 6 : 8 + spread % 8) * (1 + (seed >> 1) % 3));
  }
  long long Advance(unsigned code, long long x) const { return code == '\t' ? tabWidth - x % tabWidth : Width(code); }
};

// Whether the first k characters of the rest of a line fit in a row, for
// k up to atLeast and on until they no longer do: their ink fits, or they
// are one character and the blanks after it (a row holds at least one).
std::vector<bool> FittingPrefixes(std::span<const Character> rest, const Font& font, std::size_t atLeast,
                                  int maxWidth) {
  std::vector<bool> fits{true};
  long long x = 0;
  long long ink = 0;
  std::size_t inked = 0;
  for (std::size_t k = 0; k < rest.size() && (k < atLeast || fits[k]); ++k) {
    x += font.Advance(rest[k].code, x);
    if (!IsBlank(rest[k])) {
      ink = x;
      ++inked;
    }
    fits.push_back(ink <= maxWidth || (inked == 1 && !IsBlank(rest[0])));
  }
  return fits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || size > 4096) return 0;
  const int maxWidth = 1 + (data[0] * 256 + data[1]) % 700;
  const Font font{data[3], 1 + data[2] % 64};
  std::string text;
  for (std::size_t i = 4; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size)
      text += kNamedCharacters[data[++i] % std::size(kNamedCharacters)];
    else
      text += static_cast<char>(data[i]);
  }

  trinoke::CharacterWidths widths(
      [&font](unsigned first, std::span<int> out) {
        for (unsigned i = 0; i < out.size(); ++i) out[i] = font.Width(first + i);
      },
      font.tabWidth);
  const std::vector<Character> characters = Characters(text);
  std::vector<bool> characterStart(text.size() + 1, false);
  for (const Character& c : characters) characterStart[c.offset] = true;
  characterStart[text.size()] = true;

  std::size_t first = 0;  // index into characters of the row's first character
  std::size_t from = 0;
  std::vector<trinoke::PlacedCharacter> placed;
  std::vector<trinoke::PlacedCharacter> cut;
  do {
    const std::size_t end = trinoke::DisplayLineEnd(text, from, text.size(), maxWidth, widths);
    if (end <= from && !text.empty()) std::abort();               // every row holds a character
    if (end > text.size() || !characterStart[end]) std::abort();  // and ends between characters

    std::size_t last = first;  // one past the row's last character
    while (last < characters.size() && characters[last].offset < end) ++last;
    const std::span<const Character> rest(characters.data() + first, characters.size() - first);
    const std::size_t count = last - first;
    const std::vector<bool> fits = FittingPrefixes(rest, font, count, maxWidth);
    if (!fits[count]) std::abort();

    // Where the rules end this row: the whole rest when it fits; else the
    // last allowed break where the row fits; else after the last character
    // that fits.
    std::size_t lastAllowed = 0;
    std::size_t lastFitting = 0;
    for (std::size_t k = 1; k < rest.size() && fits[k]; ++k) {
      if (BreakAllowed(rest.subspan(0, k), rest[k])) lastAllowed = k;
      lastFitting = k;
    }
    const bool allFits = fits.size() == rest.size() + 1 && fits.back();
    const std::size_t expected = allFits ? rest.size() : (lastAllowed > 0 ? lastAllowed : lastFitting);
    if (count != expected) std::abort();

    // The line-start and line-end rules hold at every row's end but a cut.
    if (last < characters.size() && lastAllowed > 0 && !BreakAllowed(rest.subspan(0, count), rest[count])) std::abort();

    // A placement cut at the edge is the start of the whole placement.
    trinoke::PlaceCharacters(text, from, end, widths, placed);
    trinoke::PlaceCharacters(text, from, end, widths, cut, maxWidth);
    std::size_t visible = 0;
    while (visible < placed.size() && placed[visible].x < maxWidth) ++visible;
    if (cut.size() != visible) std::abort();
    for (std::size_t k = 0; k < visible; ++k)
      if (cut[k].offset != placed[k].offset || cut[k].x != placed[k].x || cut[k].width != placed[k].width) std::abort();

    first = last;
    from = end;
  } while (from < text.size());
  return 0;
}
