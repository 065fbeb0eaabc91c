/*
 * Decides whether a cluster can go to the plain text calls and, when it can't, turns it into
 * measured pieces, each a UTF-16 unit or a glyph index with its font. Missing units are asked of
 * GDI a block at a time, while glyphs for whole code points are looked up in the cmap bytes, read
 * once for each font. Pieces first makes the fallback fonts, then looks among the clusters kept,
 * and measures only what it doesn't find. The caches hold for one box font and are emptied
 * together; lacks_ doesn't record which font it was filled from, so that font must be the one
 * selected in the DC.
 */
#include "win/text_view/cluster_glyphs.h"

#include <algorithm>
#include <array>

#include "win/base/scoped_calls.h"

namespace win {
namespace {

bool IsSurrogate(char16_t unit) { return unit >= 0xd800 && unit <= 0xdfff; }

// A unit of a character beyond the Basic Multilingual Plane, a variation
// selector or a joiner: drawn in pieces whatever the font.
bool AlwaysInPieces(char16_t unit) { return IsSurrogate(unit) || (unit >= 0xfe00 && unit <= 0xfe0f) || unit == 0x200d; }

// The kana, the kanji and the full-width forms are the Japanese fonts'
// own: they are not asked.
bool IsJapaneseFontsOwn(char16_t unit) {
  return (unit >= 0x3000 && unit <= 0x9fff) || (unit >= 0xff00 && unit <= 0xffef);
}

// Drawn as nothing: they choose how the character before them looks.
bool IsInvisible(char32_t codePoint) {
  // The last range lies beyond the Basic Multilingual Plane and arrives as surrogate pairs, so
  // this test needs the joined code point, not a unit.
  return (codePoint >= 0xfe00 && codePoint <= 0xfe0f) || codePoint == 0x200d ||
         (codePoint >= 0xe0100 && codePoint <= 0xe01ef);
}

// The fonts behind the box's, by name, on Windows and on other systems; the
// kanji beyond the Basic Multilingual Plane (CJK Extension B) are in
// SimSun-ExtB on Windows, in Noto Sans CJK or BabelStone Han elsewhere.
constexpr std::array<const wchar_t*, 7> kFallbackFaces = {L"Segoe UI Emoji",   L"Segoe UI Symbol",  L"Symbola",
                                                          L"SimSun-ExtB",      L"Noto Sans CJK JP", L"BabelStone Han",
                                                          L"Segoe UI Historic"};

// Checks no bounds: the caller makes sure that at + bytes lies within the data. The bytes 00 0C
// give 12.
std::uint32_t BigEndian(const std::vector<unsigned char>& data, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | data[at + static_cast<std::size_t>(i)];
  return value;
}

}  // namespace

bool ClusterGlyphs::NeedsPieces(HDC dc, std::u16string_view units) {
  return std::any_of(units.begin(), units.end(), [&](char16_t unit) {
    // The order matters: surrogates and joiners are settled before the font is asked, and ASCII is
    // taken as present without asking.
    return AlwaysInPieces(unit) || (unit >= 0x80 && Lacks(dc, static_cast<wchar_t>(unit)));
  });
}

std::optional<bool> ClusterGlyphs::KnownNeedsPieces(std::u16string_view units) const {
  bool known = true;
  for (const char16_t unit : units) {
    // The walk goes on past a unit not yet asked, because a later one can still settle the answer:
    // an unasked U+00E9 followed by U+200D gives true, not nothing.
    if (AlwaysInPieces(unit)) return true;
    if (unit < 0x80 || IsJapaneseFontsOwn(unit)) continue;
    // The test for an empty table comes first, as the table has no entries to index until Lacks
    // fills it.
    if (lacks_.empty() || lacks_[unit] == 0)
      known = false;
    else if (lacks_[unit] == 2)
      return true;
  }
  if (!known) return std::nullopt;
  return false;
}

bool ClusterGlyphs::Lacks(HDC dc, wchar_t unit) {
  if (IsJapaneseFontsOwn(unit)) return false;
  if (lacks_.empty()) lacks_.assign(0x10000, 0);
  if (lacks_[unit] == 0) {
    // A block of 256 at a time: a day uses few of them.
    std::array<wchar_t, 256> units{};
    std::array<WORD, 256> glyphs{};
    // U+2603 gives 0x2600, so the units 0x2600 to 0x26FF are asked in one call.
    const unsigned first = static_cast<unsigned>(unit) & ~0xFFu;
    for (unsigned i = 0; i < units.size(); ++i) units[i] = static_cast<wchar_t>(first + i);
    const bool asked = GetGlyphIndicesW(dc, units.data(), static_cast<int>(units.size()), glyphs.data(),
                                        GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR;
    // The flag marks a missing glyph as 0xFFFF. If the call fails, the whole block is recorded as
    // present, so its units go to the text calls and the font isn't asked again until Forget.
    for (unsigned i = 0; i < units.size(); ++i) lacks_[first + i] = asked && glyphs[i] == 0xFFFF ? 2 : 1;
  }
  return lacks_[unit] == 2;
}

// The groups are keyed by font handle, and Windows can reuse the handle of a deleted font, so they
// must go together with the fallback fonts.
void ClusterGlyphs::Forget() {
  lacks_.clear();
  fallbacks_.clear();
  groups_.clear();
  piecesOf_.clear();
  fallbacksFor_ = nullptr;
}

void ClusterGlyphs::MakeFallbacks(HFONT boxFont) {
  // The handle alone isn't enough: a null boxFont equals the starting value of fallbacksFor_
  // before any font is made.
  if (fallbacksFor_ == boxFont && !fallbacks_.empty()) return;
  Forget();
  fallbacksFor_ = boxFont;
  LOGFONTW look{};
  // With no font to copy, a negative height asks for characters 12 units high, not a cell of that
  // height.
  if (boxFont == nullptr || GetObjectW(boxFont, sizeof look, &look) == 0) look.lfHeight = -12;
  // The box font's own character set could make the font mapper pass over a face that doesn't
  // support it.
  look.lfCharSet = DEFAULT_CHARSET;
  for (const wchar_t* face : kFallbackFaces) {
    lstrcpynW(look.lfFaceName, face, LF_FACESIZE);
    OwnedFont font(CreateFontIndirectW(&look));
    // A face that isn't installed still gives a font, the mapper's substitute, so it is the cmap
    // and not the name that tells what the font can draw.
    if (font) fallbacks_.push_back(std::move(font));
  }
}

const std::vector<ClusterGlyphs::Group>& ClusterGlyphs::GroupsOf(HDC dc, HFONT font) {
  const auto found = groups_.find(font);
  if (found != groups_.end()) return found->second;
  // The entry is made before anything is read, so a font without a usable cmap is remembered as
  // having no groups and isn't read again. References into the map stay valid while other fonts
  // are added, until Forget.
  std::vector<Group>& groups = groups_[font];
  const SelectedObject selected(dc, font);
  constexpr DWORD kCmap = 0x70616d63;  // 'cmap'
  const DWORD size = GetFontData(dc, kCmap, 0, nullptr, 0);
  if (size == GDI_ERROR || size < 4) return groups;
  std::vector<unsigned char> data(size);
  if (GetFontData(dc, kCmap, 0, data.data(), size) != size) return groups;
  const std::uint32_t tables = BigEndian(data, 2, 2);
  // The table count comes from the font, so each 8-byte record is also checked against the size
  // actually read.
  for (std::uint32_t table = 0; table < tables && 4 + 8 * (table + 1) <= size; ++table) {
    const std::size_t record = 4 + 8 * static_cast<std::size_t>(table);
    const std::uint32_t platform = BigEndian(data, record, 2);
    const std::uint32_t encoding = BigEndian(data, record + 2, 2);
    const std::uint32_t offset = BigEndian(data, record + 4, 4);
    if (!((platform == 3 && encoding == 10) || (platform == 0 && (encoding == 4 || encoding == 6)))) continue;
    // Only format 12 is read: its group count is at byte 12 and its 12-byte groups begin at byte
    // 16, so group 2 is at offset + 40.
    if (offset + 16 > size || BigEndian(data, offset, 2) != 12) continue;
    const std::uint32_t count = BigEndian(data, offset + 12, 4);
    for (std::uint32_t i = 0; i < count && offset + 16 + 12 * (i + 1) <= size; ++i) {
      const std::size_t at = offset + 16 + 12 * static_cast<std::size_t>(i);
      groups.push_back({BigEndian(data, at, 4), BigEndian(data, at + 4, 4), BigEndian(data, at + 8, 4)});
    }
    // One subtable is enough, and appending a second would break the ascending order that the
    // search in GlyphOf relies on.
    break;
  }
  return groups;
}

// Finds the last group that starts at or before the code point, then checks that it reaches far
// enough. With a group from 0x1F600 to 0x1F64F whose first glyph is 500, U+1F603 gives 503. The
// answer 0, a font's missing glyph, means not found.
WORD ClusterGlyphs::GlyphOf(HDC dc, HFONT font, char32_t codePoint) {
  const std::vector<Group>& groups = GroupsOf(dc, font);
  const auto group = std::upper_bound(groups.begin(), groups.end(), static_cast<std::uint32_t>(codePoint),
                                      [](std::uint32_t code, const Group& g) { return code < g.first; });
  if (group == groups.begin()) return 0;
  const Group& holding = *(group - 1);
  if (codePoint > holding.last) return 0;
  return static_cast<WORD>(holding.glyph + (codePoint - holding.first));
}

void ClusterGlyphs::Pieces(HDC dc, HFONT boxFont, std::u16string_view units, std::vector<GlyphPiece>& pieces) {
  pieces.clear();
  // This must come before the lookup: for a new box font it empties piecesOf_, which would
  // otherwise give pieces of the old fonts.
  MakeFallbacks(boxFont);
  const auto known = piecesOf_.find(units);
  if (known != piecesOf_.end()) {
    pieces = known->second;
    return;
  }
  // A day of many different clusters keeps no more than these.
  constexpr std::size_t kKeptClusters = 4096;
  // The whole map is dropped when full, before the new cluster is added, so it never holds more
  // than the limit.
  if (piecesOf_.size() >= kKeptClusters) piecesOf_.clear();
  MeasurePieces(dc, boxFont, units, pieces);
  piecesOf_.emplace(std::u16string(units), pieces);
}

void ClusterGlyphs::MeasurePieces(HDC dc, HFONT boxFont, std::u16string_view units, std::vector<GlyphPiece>& pieces) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t codePoint = units[i];
    if (codePoint >= 0xd800 && codePoint <= 0xdbff && i + 1 < units.size() && units[i + 1] >= 0xdc00 &&
        units[i + 1] <= 0xdfff) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its partner stays
      // as it is and goes on to the glyph lookup.
      codePoint = 0x10000 + ((codePoint - 0xd800) << 10) + (units[i + 1] - 0xdc00);
      ++i;
    }
    if (IsInvisible(codePoint)) continue;
    GlyphPiece piece;
    if (codePoint <= 0xffff && !IsSurrogate(static_cast<char16_t>(codePoint)) &&
        !(codePoint >= 0x80 && Lacks(dc, static_cast<wchar_t>(codePoint)))) {
      // The font stays null, which marks the piece as text; its advance is measured with the font
      // already selected in the DC.
      piece.unit = static_cast<wchar_t>(codePoint);
      SIZE size{};
      if (GetTextExtentPoint32W(dc, &piece.unit, 1, &size)) piece.advance = size.cx;
      pieces.push_back(piece);
      continue;
    }
    HFONT font = boxFont;
    WORD glyph = boxFont != nullptr ? GlyphOf(dc, boxFont, codePoint) : 0;
    for (const OwnedFont& fallback : fallbacks_) {
      // The box's font is tried first and the fallbacks in their listed order, so the first font
      // with a glyph wins.
      if (glyph != 0) break;
      font = fallback.Get();
      glyph = GlyphOf(dc, font, codePoint);
    }
    if (glyph == 0) font = boxFont != nullptr ? boxFont : fallbacks_.empty() ? nullptr : fallbacks_.front().Get();
    piece.font = font;
    piece.glyph = glyph;
    // A glyph index has meaning only in its own font, so that font must be selected for the
    // measuring.
    const SelectedObject selected(dc, font);
    SIZE size{};
    if (GetTextExtentPointI(dc, &piece.glyph, 1, &size)) piece.advance = size.cx;
    pieces.push_back(piece);
  }
}

}  // namespace win
