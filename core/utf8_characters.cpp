/*
 * Reads code points out of UTF-8, measures grapheme clusters, and converts between UTF-8 and
 * UTF-16. CodePointAt is the base of the reading side: it reports a broken sequence as U+FFFD of
 * length 1, so the loops that advance by its length go forward on bad input too. The way back from
 * UTF-16 runs through WriteUtf8Of, which puts pairs together itself and leaves the size of the
 * buffer to its caller.
 */
#include "core/utf8_characters.h"

#include "core/grapheme_clusters.h"
#include "core/utf16_text.h"
#include "core/utf8_text.h"

namespace trinoke {
namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

bool IsHighSurrogate(char16_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

}  // namespace

Utf8CodePoint CodePointAt(std::string_view text, std::size_t offset, std::size_t end) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80) return {lead, 1};
  const Utf8Sequence sequence = Utf8SequenceOf(lead);
  const std::size_t length = sequence.length;
  if (length == 0) return {kReplacementCharacter, 1};
  // These bounds are the lead's own and hold for the second byte alone; the loop widens them to 80
  // to BF for the bytes after it.
  unsigned char low = sequence.low;
  unsigned char high = sequence.high;
  if (end - offset < length) return {kReplacementCharacter, 1};
  // The shift leaves the lead's payload bits: 0x0f for three bytes. E3 83 BB gives 3, then 0xc3,
  // then 0x30fb.
  char32_t value = lead & (0x7f >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[offset + i]);
    // A failure takes one byte, not the whole sequence, so the bytes after the lead are each tried
    // again as a start.
    if (!InRange(byte, low, high)) return {kReplacementCharacter, 1};
    low = 0x80;
    high = 0xbf;
    value = value << 6 | (byte & 0x3f);
  }
  return {value, length};
}

std::size_t ClusterLength(std::string_view text, std::size_t offset, std::size_t end) {
  // Two ASCII characters in a row, the most common case, never join
  // (CR LF never reaches here: it parts the text's lines).
  if (offset + 1 < end && static_cast<unsigned char>(text[offset]) < 0x80 &&
      static_cast<unsigned char>(text[offset + 1]) < 0x80)
    return 1;
  GraphemeBreaker breaker;
  Utf8CodePoint point = CodePointAt(text, offset, end);
  // The answer is dropped, as the cluster starts here in any case; the call lets the breaker see
  // the first code point before it judges the second.
  breaker.BreaksBefore(point.value);
  std::size_t at = offset + point.length;
  while (at < end) {
    point = CodePointAt(text, at, end);
    if (breaker.BreaksBefore(point.value)) break;
    at += point.length;
  }
  return at - offset;
}

void AppendUtf8(char32_t codePoint, std::string& text) {
  if (codePoint < 0x80) {
    text.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    text.push_back(static_cast<char>(0xc0 | codePoint >> 6));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
  } else if (codePoint < 0x10000) {
    text.push_back(static_cast<char>(0xe0 | codePoint >> 12));
    text.push_back(static_cast<char>(0x80 | (codePoint >> 6 & 0x3f)));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
  } else {
    text.push_back(static_cast<char>(0xf0 | codePoint >> 18));
    text.push_back(static_cast<char>(0x80 | (codePoint >> 12 & 0x3f)));
    text.push_back(static_cast<char>(0x80 | (codePoint >> 6 & 0x3f)));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3f)));
  }
}

void AppendUtf16(char32_t codePoint, std::u16string& units) {
  if (codePoint < 0x10000) {
    units.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  // U+1F600 leaves 0xf600: its upper ten bits, 0x3d, make D83D and its lower ten, 0x200, make
  // DE00. A value above U+10FFFF would not fit the two halves.
  const char32_t above = codePoint - 0x10000;
  units.push_back(static_cast<char16_t>(0xd800 | above >> 10));
  units.push_back(static_cast<char16_t>(0xdc00 | (above & 0x3ff)));
}

void AppendUtf16Of(std::string_view utf8, std::u16string& units) {
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8CodePoint point = CodePointAt(utf8, at, utf8.size());
    AppendUtf16(point.value, units);
    at += point.length;
  }
}

bool ReplaceInvalidUtf8(std::string& text) {
  std::size_t at = FirstInvalidUtf8(text);
  if (at >= text.size()) return false;
  std::string valid(text, 0, at);
  while (at < text.size()) {
    const Utf8CodePoint point = CodePointAt(text, at, text.size());
    // The length tells a broken byte from a U+FFFD that the text really holds, which takes three
    // bytes and is copied as it is.
    if (point.value == kReplacementCharacter && point.length == 1)
      AppendUtf8(kNoFormCharacter, valid);
    else
      valid.append(text, at, point.length);
    at += point.length;
  }
  text = std::move(valid);
  return true;
}

std::size_t WriteUtf8Of(std::u16string_view units, char* bytes) {
  char* out = bytes;
  const auto put = [&out](unsigned value) { *out++ = static_cast<char>(value); };
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t unit = units[i];
    if (unit < 0x80) {
      put(unit);
    } else if (unit < 0x800) {
      put(0xc0u | unit >> 6);
      put(0x80u | (unit & 0x3fu));
    } else if (!IsHighSurrogate(unit) && !IsLowSurrogate(unit)) {
      put(0xe0u | unit >> 12);
      put(0x80u | (unit >> 6 & 0x3fu));
      put(0x80u | (unit & 0x3fu));
    } else if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      // The increment inside the expression also takes the low surrogate, so the loop goes on
      // after the pair. D83D DE00 gives 0x10000 + 0xf400 + 0x200, which is U+1F600.
      const char32_t code = 0x10000 + ((static_cast<char32_t>(unit) - 0xd800) << 10) + (units[++i] - 0xdc00u);
      put(0xf0u | code >> 18);
      put(0x80u | (code >> 12 & 0x3fu));
      put(0x80u | (code >> 6 & 0x3fu));
      put(0x80u | (code & 0x3fu));
    } else {
      put(0xe0u | kNoFormCharacter >> 12);
      put(0x80u | (kNoFormCharacter >> 6 & 0x3fu));
      put(0x80u | (kNoFormCharacter & 0x3fu));
    }
  }
  return static_cast<std::size_t>(out - bytes);
}

void AppendUtf8Of(std::u16string_view units, std::string& text) {
  const std::size_t before = text.size();
  // Room for the worst case comes first and the unused end is cut off after: ten ASCII units grow
  // the text by 30 bytes, then leave 10. The pointer is taken after this resize, which may move
  // the text.
  text.resize(before + kMostUtf8BytesPerUnit * units.size());
  text.resize(before + WriteUtf8Of(units, text.data() + before));
}

}  // namespace trinoke
