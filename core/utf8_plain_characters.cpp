#include "core/utf8_plain_characters.h"

#include <array>
#include <bit>
#include <cstring>

#include "core/byte_vectors.h"
#include "core/byte_vectors_avx2.h"
#include "core/plain_code_point_table.h"
#include "core/processor_features.h"
#include "core/utf8_plain_code_points.h"

namespace trinoke {
namespace {

// Whether eight bytes are all ASCII and none a CR or an LF (which may pair).
bool EightPlainAscii(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTops = 0x8080808080808080;
  const auto hasZero = [](std::uint64_t value) { return (value - kOnes) & ~value & kTops; };
  return (word & kTops) == 0 && hasZero(word ^ (kOnes * '\r')) == 0 && hasZero(word ^ (kOnes * '\n')) == 0;
}

// The stretch a code point at a time from next, which follows run.last
// when read: until limit, or false at the first code point that is not
// plain.
bool ScalarStretch(const char* bytes, std::size_t& next, std::size_t limit, const PlainCodePoints& plain,
                   PlainCharacters& run, bool& read) {
  while (next < limit) {
    if (static_cast<unsigned char>(bytes[next]) < 0x80 && limit - next >= 8 && EightPlainAscii(bytes + next)) {
      // Eight code points; the last of them becomes the stretch's last.
      run.before += read ? 8 : 7;
      run.last = next + 7;
      next += 8;
      read = true;
      continue;
    }
    if (bytes[next] == '\n' && read && bytes[next - 1] == '\r') {
      ++next;  // the LF of a CR LF, the character its CR starts
      continue;
    }
    const ShortCodePoint code = ShortCodePointAt(reinterpret_cast<const unsigned char*>(bytes), next, limit);
    if (code.length == 0 || !(plain.Holds(code.value) || bytes[next] == '\r' || bytes[next] == '\n')) return false;
    if (read) ++run.before;
    run.last = next;
    next += code.length;
    read = true;
  }
  return true;
}

#ifdef TRINOKE_SSE2
constexpr std::size_t kStretchWindow = 64;

// One bit a byte of 64: ASCII, CR and LF among it, continuation bytes, the
// leads of two-byte sequences (C2 to DF) and of three-byte ones that need
// no narrower second byte (E1 to EF but ED).
struct StretchBits {
  std::uint64_t ascii = 0;
  std::uint64_t cr = 0;
  std::uint64_t lf = 0;
  std::uint64_t continuation = 0;
  std::uint64_t lead2 = 0;
  std::uint64_t lead3 = 0;
  std::uint64_t kanjiLead = 0;  // E4 to E9
  // E3 with the two bytes after it not one of IsKanaRowException, when
  // asked for.
  std::uint64_t plainKanaLead = 0;
};

// The bits of 64 bytes sixteen at a time; with kana, the plain E3 sequences
// too, which reads two bytes past them.
StretchBits StretchBitsOf(const char* bytes, bool kana) {
  using namespace byte_vectors;
  using Vector = __m128i;
  constexpr std::size_t kWidth = 16;
  StretchBits bits;
  for (std::size_t part = 0; part < kStretchWindow / kWidth; ++part) {
#include "core/stretch_part_bits.inc"
  }
  return bits;
}

// Whether 64 bytes are all ASCII and none a CR or an LF: sixty-four
// characters of their own, as a line of English, blanks or one letter has.
bool PlainAsciiWindow(const char* bytes) {
  using namespace byte_vectors;
  __m128i tops = _mm_setzero_si128();
  __m128i pairing = _mm_setzero_si128();
  for (std::size_t part = 0; part < kStretchWindow / 16; ++part) {
    const __m128i value = Load(bytes + 16 * part);
    tops = Or(tops, value);
    pairing = Or(pairing, Or(Eq(value, '\r'), Eq(value, '\n')));
  }
  return !Any(Or(tops, pairing));
}

#ifdef TRINOKE_AVX2
__attribute__((target("avx2"))) bool PlainAsciiWindowWithAvx2(const char* bytes) {
  using namespace byte_vectors_avx2;
  const __m256i first = Load(bytes);
  const __m256i second = Load(bytes + 32);
  const __m256i pairing = Or(Or(Eq(first, '\r'), Eq(first, '\n')), Or(Eq(second, '\r'), Eq(second, '\n')));
  return !Any(Or(Or(first, second), pairing));
}

// The same thirty-two at a time, for the processors that have AVX2.
__attribute__((target("avx2"))) StretchBits StretchBitsOfWithAvx2(const char* bytes, bool kana) {
  using namespace byte_vectors_avx2;
  using Vector = __m256i;
  constexpr std::size_t kWidth = 32;
  StretchBits bits;
  for (std::size_t part = 0; part < kStretchWindow / kWidth; ++part) {
#include "core/stretch_part_bits.inc"
  }
  return bits;
}
#endif

std::uint64_t BitsBelow(std::size_t bit) { return bit >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bit) - 1; }

// The stretch over windows of 64 bytes from next (which follows run.last
// when read), each cut at limit, while the text holds 64 bytes from there
// (a line ends before its CR LF, so most lines are read whole this way):
// false when it met the end of the stretch, true when the text's last
// bytes are left.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool
WindowStretch(std::string_view text, std::size_t& next, std::size_t limit, const PlainCodePoints& plain,
              PlainCharacters& run, bool& read, StretchBits (*bitsOf)(const char*, bool),
              bool (*plainAscii)(const char*)) {
  while (next < limit && text.size() - next >= kStretchWindow) {
    const std::size_t width = std::min(kStretchWindow, limit - next);
    if (width == kStretchWindow && plainAscii(text.data() + next)) {
      // Sixty-four characters, the last of them the stretch's last (no LF
      // among them pairs with a CR before).
      run.before += read ? kStretchWindow : kStretchWindow - 1;
      run.last = next + kStretchWindow - 1;
      read = true;
      next += kStretchWindow;
      continue;
    }
    // Japanese text is kanji, kana and punctuation: the vectors tell which
    // of them are plain, where the text holds the two bytes after the
    // window that this reads.
    const bool kana = plain.KanaRowByRule() && text.size() - next >= kStretchWindow + 2;
    const StretchBits bits = bitsOf(text.data() + next, kana);
    const std::uint64_t starts = bits.ascii | bits.lead2 | bits.lead3;
    const std::uint64_t expected = bits.lead2 << 1 | bits.lead3 << 1 | bits.lead3 << 2;
    // The first byte that is none of those, or a continuation where none
    // belongs or none where one does: the code point it breaks ends the
    // stretch.
    const std::uint64_t broken = (~(starts | bits.continuation) | (bits.continuation ^ expected)) & BitsBelow(width);
    std::size_t end = width;
    bool stops = width < kStretchWindow;
    if (broken != 0) {
      stops = true;
      const auto first = static_cast<std::size_t>(std::countr_zero(broken));
      end = first;
      if (expected >> first & 1) end = static_cast<std::size_t>(63 - std::countl_zero(starts & BitsBelow(first)));
    }
    // A sequence the window's width cuts is read in the next window, or at
    // limit ends the stretch.
    std::uint64_t cut = (bits.lead2 | bits.lead3) & std::uint64_t{1} << (width - 1);
    if (width >= 2) cut |= bits.lead3 & std::uint64_t{1} << (width - 2);
    if (cut != 0) end = std::min(end, static_cast<std::size_t>(std::countr_zero(cut)));
    const std::uint64_t looked = ~(plain.KanjiPlain() ? bits.kanjiLead | bits.plainKanaLead : bits.plainKanaLead);
    for (std::uint64_t leads = (bits.lead2 | bits.lead3) & looked & BitsBelow(end); leads != 0; leads &= leads - 1) {
      const auto at = static_cast<std::size_t>(std::countr_zero(leads));
      const auto* lead = reinterpret_cast<const unsigned char*>(text.data() + next + at);
      const char32_t code = (bits.lead3 >> at & 1) != 0
                                ? static_cast<char32_t>(lead[0] & 0x0f) << 12 |
                                      static_cast<char32_t>(lead[1] & 0x3f) << 6 | (lead[2] & 0x3f)
                                : static_cast<char32_t>(lead[0] & 0x1f) << 6 | (lead[1] & 0x3f);
      if (!plain.Holds(code)) {
        end = at;
        stops = true;
        break;
      }
    }
    // The LF of a CR LF belongs to the character its CR starts, also when
    // the CR ended the window before.
    const bool crBefore = read && text[next - 1] == '\r';
    const std::uint64_t secondOfPair = bits.lf & (bits.cr << 1 | (crBefore ? 1 : 0));
    const std::uint64_t taken = starts & ~secondOfPair & BitsBelow(end);
    if (taken != 0) {
      const auto count = static_cast<std::uint64_t>(std::popcount(taken));
      run.before += read ? count : count - 1;
      run.last = next + static_cast<std::size_t>(63 - std::countl_zero(taken));
      read = true;
    }
    next += end;
    if (stops) return false;
  }
  return true;
}

bool WindowStretchWithSse2(std::string_view text, std::size_t& next, std::size_t limit, const PlainCodePoints& plain,
                           PlainCharacters& run, bool& read) {
  return WindowStretch(text, next, limit, plain, run, read, StretchBitsOf, PlainAsciiWindow);
}

#ifdef TRINOKE_AVX2
// With AVX2 and the bit count, which every processor that has AVX2 has.
__attribute__((target("avx2,popcnt"))) bool WindowStretchWithAvx2(std::string_view text, std::size_t& next,
                                                                  std::size_t limit, const PlainCodePoints& plain,
                                                                  PlainCharacters& run, bool& read) {
  return WindowStretch(text, next, limit, plain, run, read, StretchBitsOfWithAvx2, PlainAsciiWindowWithAvx2);
}
#endif

bool WidestWindowStretch(std::string_view text, std::size_t& next, std::size_t limit, const PlainCodePoints& plain,
                         PlainCharacters& run, bool& read) {
#ifdef TRINOKE_AVX2
  if (ReadsBlocksWithAvx2() && ProcessorCountsBits()) return WindowStretchWithAvx2(text, next, limit, plain, run, read);
#endif
  return WindowStretchWithSse2(text, next, limit, plain, run, read);
}
#endif

}  // namespace

PlainCharacters SkipPlainCharacters(std::string_view text, std::size_t at, std::size_t limit) {
  const PlainCodePoints& plain = PlainCodePointTable();
  PlainCharacters run{at, 0};
  std::size_t next = at;  // the code point after run.last, when one was read
  bool read = false;
#ifdef TRINOKE_SSE2
  if (!WidestWindowStretch(text, next, limit, plain, run, read)) return run;
#endif
  run.reachesLimit = ScalarStretch(text.data(), next, limit, plain, run, read) && read;
  return run;
}

}  // namespace trinoke
