#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/processor_features.h"
#include "core/unicode_tables.h"

namespace trinoke {

// What the plain stretches of UTF-8 text (core/utf8_plain_characters.h,
// core/utf8_plain_words.h) read: code points that join nothing to either
// neighbour, read without the rules.

// Whether a code point is plain: Grapheme_Cluster_Break Other or Control,
// not Extended_Pictographic, and neither CR nor LF (which pair). Each plain
// code point after a plain one starts a grapheme cluster.
inline bool IsPlainCodePoint(char32_t code) {
  const unicode::CharacterProperties& properties = unicode::PropertiesOf(code);
  return (properties.grapheme == unicode::GraphemeBreak::kOther ||
          properties.grapheme == unicode::GraphemeBreak::kControl) &&
         !properties.extendedPictographic && code != '\r' && code != '\n';
}

inline bool IsUtf8TrailByte(unsigned char byte) { return (byte & 0xc0) == 0x80; }

// The code point at next, read no further than limit, when it is one byte,
// two, or three whose second byte may be any trail byte (not after E0 or
// ED, whose narrower second bytes are left to the rules); length 0 when it
// is none of those.
struct ShortCodePoint {
  char32_t value = 0;
  std::size_t length = 0;
};

inline ShortCodePoint ShortCodePointAt(const unsigned char* bytes, std::size_t next, std::size_t limit) {
  const unsigned char lead = bytes[next];
  if (lead < 0x80) return {lead, 1};
  if (lead >= 0xc2 && lead <= 0xdf) {
    if (limit - next < 2 || !IsUtf8TrailByte(bytes[next + 1])) return {};
    return {static_cast<char32_t>(lead & 0x1f) << 6 | (bytes[next + 1] & 0x3f), 2};
  }
  if (lead >= 0xe1 && lead <= 0xef && lead != 0xed) {
    if (limit - next < 3 || !IsUtf8TrailByte(bytes[next + 1]) || !IsUtf8TrailByte(bytes[next + 2])) return {};
    return {static_cast<char32_t>(lead & 0x0f) << 12 | static_cast<char32_t>(bytes[next + 1] & 0x3f) << 6 |
                (bytes[next + 2] & 0x3f),
            3};
  }
  return {};
}

// The first byte at or after from that is not ASCII, or to: eight bytes at
// a time. Inside a line (which holds no CR LF) each ASCII byte followed by
// another is a grapheme cluster of its own, so a walk of clusters passes all
// but the last of such a run at once.
inline std::size_t AsciiRunEnd(const unsigned char* bytes, std::size_t from, std::size_t to) {
#ifdef TRINOKE_SSE2
  while (to - from >= 16) {
    const auto tops =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from))));
    if (tops != 0) return from + static_cast<std::size_t>(std::countr_zero(tops));
    from += 16;
  }
#endif
  constexpr std::uint64_t kTops = 0x8080808080808080;
  while (to - from >= sizeof kTops) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes + from, sizeof eight);
    if ((eight & kTops) != 0) break;
    from += sizeof eight;
  }
  while (from < to && bytes[from] < 0x80) ++from;
  return from;
}

// The end of the run of ' ' from at, before limit, eight bytes at a time:
// a line of blanks hung after a word is read at the speed of the memory.
inline std::size_t SpaceRunEnd(const unsigned char* bytes, std::size_t at, std::size_t limit) {
  constexpr std::uint64_t kSpaces = 0x2020202020202020;
  while (limit - at >= sizeof kSpaces) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes + at, sizeof eight);
    if (eight != kSpaces) break;
    at += sizeof eight;
  }
  while (at < limit && bytes[at] == ' ') ++at;
  return at;
}

}  // namespace trinoke
