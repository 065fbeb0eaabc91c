/*
 * Measures character widths on demand, keeps them, and uses them to cut a text line into display
 * rows and to give each character of a row its x. A width is looked up without a lock; a miss
 * takes measuring_, calls the measure function for a run of codes and publishes the run through
 * its bit. The row search tries the quick ASCII reading first, then walks the characters by the
 * break rules, remembering the last place where a break was allowed. Placing starts at x = 0
 * again, so it has to be given a row's own start for tabs to land where the search put them.
 */
#include "core/text_wrap.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "core/ascii_rows.h"
#include "core/line_breaking.h"
#include "core/shift_jis.h"
#include "core/unicode_wrap.h"

namespace trinoke {

// A tab width of zero or less becomes 1, because Advance takes x modulo it and zero would divide
// by zero.
CharacterWidths::CharacterWidths(Measure measure, int tabWidth, MeasureUnits measureUnits)
    : measure_(std::move(measure)), tabWidth_(tabWidth > 0 ? tabWidth : 1), measureUnits_(std::move(measureUnits)) {}

// Call with measuring_ held: slots change only under it, so the relaxed load is enough here. The
// release store pairs with the acquire in Measured, so a reader that sees the pointer sees a built
// block with no run marked yet. Growing ownedBlocks_ moves the unique_ptrs but not the blocks, so
// published pointers stay good.
CharacterWidths::Block& CharacterWidths::BlockOf(std::atomic<Block*>& slot) {
  if (Block* block = slot.load(std::memory_order_relaxed)) return *block;
  ownedBlocks_.push_back(std::make_unique<Block>());
  Block* const block = ownedBlocks_.back().get();
  slot.store(block, std::memory_order_release);
  return *block;
}

// Measures the run of sixteen that holds the code, or all 256 single bytes when the high byte is
// zero. For 0x8147 the block is 0x81 and the run starts at 0x40, so 0x8140 to 0x814F are asked in
// one call and bit 4 is set.
int CharacterWidths::Load(unsigned code) {
  const std::scoped_lock lock(measuring_);
  // Another thread may have measured it while this one waited.
  if (const int* width = Measured(blocks_[(code >> 8) & 0xFF], code)) return *width;
  const unsigned index = (code >> 8) & 0xFF;
  Block& block = BlockOf(blocks_[index]);
  // The single bytes are one run: the control bytes borrow the blank's width.
  const unsigned first = index == 0 ? 0 : (code & 0xFF) / kDoubleByteRun * kDoubleByteRun;
  const unsigned count = index == 0 ? 256 : kDoubleByteRun;
  const std::span<int> run(block.widths.data() + first, count);
  measure_((index << 8) | first, run);
  // A negative width would move x back to the left, so it counts as zero.
  for (int& width : run)
    if (width < 0) width = 0;
  if (index == 0) {
    // Runs after the clamp, so the borrowed width is already zero or more. The tab gets a blank's
    // width here too; its real reach depends on x and comes from Advance.
    for (unsigned byte = 0; byte < 0x20; ++byte) block.widths[byte] = block.widths[' '];
    block.widths[0x7F] = block.widths[' '];
    const auto sameAsBlank = [&block](unsigned low, unsigned high) {
      return std::all_of(block.widths.begin() + low, block.widths.begin() + high + 1,
                         [&block](int width) { return width == block.widths[' ']; });
    };
    const bool uniform = sameAsBlank('0', '9') && sameAsBlank('A', 'Z') && sameAsBlank('a', 'z');
    // Stored before the release below, and AsciiWordsWidth loads it after the acquire in
    // SingleByteWidths; that order is why relaxed is enough.
    asciiWordsWidth_.store(uniform ? block.widths[' '] : -1, std::memory_order_relaxed);
    block.measuredRuns.store(~std::uint32_t{0}, std::memory_order_release);
  } else {
    block.measuredRuns.fetch_or(1u << (first / kDoubleByteRun), std::memory_order_release);
  }
  return block.widths[code & 0xFF];
}

void CharacterWidths::MeasureEveryDoubleByte() {
  // Fetched before the lock is taken: a miss goes to Load, which locks the same non-recursive
  // mutex.
  const int* const singles = SingleByteWidths();
  const std::scoped_lock lock(measuring_);
  // Zero or more means that an earlier call, perhaps one this thread waited for, has done the
  // work.
  if (widestShiftJisByte_.load(std::memory_order_relaxed) >= 0) return;
  int widestSingle = *std::max_element(singles, singles + 256);
  int widestDouble = 0;
  std::array<int, 256> measured{};
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsShiftJisLeadByte(static_cast<unsigned char>(lead))) continue;
    Block& block = BlockOf(blocks_[lead]);
    const std::uint32_t runs = block.measuredRuns.load(std::memory_order_relaxed);
    // Sixteen runs of sixteen codes fill a block, so 0xFFFF means that nothing is left to measure
    // for this lead byte.
    if (runs != 0xFFFF) {
      measure_(lead << 8, measured);
      // Other threads may be reading the runs already measured: only the
      // others are written.
      for (unsigned run = 0; run < 256 / kDoubleByteRun; ++run) {
        if ((runs & (1u << run)) != 0) continue;
        for (unsigned trail = run * kDoubleByteRun; trail < (run + 1) * kDoubleByteRun; ++trail)
          block.widths[trail] = std::max(0, measured[trail]);
      }
      block.measuredRuns.store(0xFFFF, std::memory_order_release);
    }
    widestDouble = std::max(widestDouble, *std::max_element(block.widths.begin(), block.widths.end()));
  }
  // Half a double-byte width is rounded up so that bytes times this value stays an upper bound:
  // with singles of at most 8 and doubles of 17, the result is max(8, 9) = 9. It is stored last,
  // as a value of zero or more tells callers that the measuring is complete.
  widestShiftJisByte_.store(std::max(widestSingle, (widestDouble + 1) / 2), std::memory_order_release);
}

// Three ways lead to a width: a single byte through the byte table, one code point up to U+FFFF
// that is no surrogate through the runs of sixteen, and anything else through a map keyed by the
// cluster's bytes.
int CharacterWidths::ClusterWidth(std::string_view cluster) {
  if (cluster.size() == 1) return Width(static_cast<unsigned char>(cluster[0]));
  const Utf8CodePoint point = CodePointAt(cluster, 0, cluster.size());
  if (point.length == cluster.size() && point.value <= 0xffff && !(point.value >= 0xd800 && point.value <= 0xdfff))
    return CodePointWidth(point.value);
  // Asked before locking, since Width may enter Load and lock measuring_ itself.
  const int wide = measureUnits_ ? 0 : Width(0x8140);
  const std::scoped_lock lock(measuring_);
  const auto found = clusterWidths_.find(std::string(cluster));
  if (found != clusterWidths_.end()) return found->second;
  int width = wide;
  if (measureUnits_) {
    units_.clear();
    AppendUtf16Of(cluster, units_);
    std::vector<int> extents(units_.size());
    measureUnits_(units_, extents);
    // Extents are cumulative, so the last one is the width of the whole cluster drawn together,
    // not a sum of its parts.
    width = std::max(0, extents.back());
  }
  clusterWidths_.emplace(std::string(cluster), width);
  return width;
}

// The code point must be at most U+FFFF, as its high bits index a table of 256 blocks. For U+3042
// the units U+3040 to U+304F are measured as one string, and the width is the third extent less
// the second.
int CharacterWidths::LoadCodePoint(char32_t codePoint) {
  const auto code = static_cast<unsigned>(codePoint);
  const int wide = measureUnits_ ? 0 : Width(0x8140);
  const std::scoped_lock lock(measuring_);
  if (const int* width = Measured(codePointBlocks_[code >> 8], code)) return *width;
  Block& block = BlockOf(codePointBlocks_[code >> 8]);
  const unsigned first = (code & 0xFF) / kDoubleByteRun * kDoubleByteRun;
  const std::span<int> run(block.widths.data() + first, kDoubleByteRun);
  if (measureUnits_) {
    units_.clear();
    for (unsigned i = 0; i < kDoubleByteRun; ++i)
      units_.push_back(static_cast<char16_t>((code & ~0xFFu) | (first + i)));
    std::array<int, kDoubleByteRun> extents{};
    measureUnits_(units_, extents);
    // Turns running totals into single widths: extents of 10 and 22 give 10 and 12. A total that
    // shrinks gives zero.
    for (unsigned i = 0; i < kDoubleByteRun; ++i) run[i] = std::max(0, extents[i] - (i > 0 ? extents[i - 1] : 0));
  } else {
    std::fill(run.begin(), run.end(), wide);
  }
  block.measuredRuns.fetch_or(1u << (first / kDoubleByteRun), std::memory_order_release);
  return block.widths[code & 0xFF];
}

namespace {

// What keeps a single byte out of a run that only adds widths: anything
// the break rules look at, Japanese, and a lead byte.
constexpr line_break::Properties kNotPlain = line_break::kBlank | line_break::kNoStart | line_break::kNoEnd |
                                             line_break::kPair | line_break::kBreakAfter | line_break::kClosingAscii |
                                             line_break::kOpeningAscii | line_break::kPrefix | line_break::kJapanese |
                                             line_break::kLeadByte;

}  // namespace

std::size_t DisplayLineEnd(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                           CharacterWidths& widths, TextEncoding encoding) {
  // A row of ASCII words reads alike in both encodings; the rest by each
  // encoding's rules.
  if (const std::optional<std::size_t> end = AsciiWordsRowEnd(text, from, lineEnd, maxWidth, widths, encoding))
    return *end;
  return encoding == TextEncoding::kUtf8 ? Utf8DisplayLineEndByTheRules(text, from, lineEnd, maxWidth, widths)
                                         : ShiftJisDisplayLineEndByTheRules(text, from, lineEnd, maxWidth, widths);
}

// Greedy: characters are added until one does not fit, then the row ends there or at the last
// allowed break. With 8-pixel letters, maxWidth 50 and "ab cdefg", a break allowed after the blank
// is noted at offset 3; "f" would start at 48 and has 2 pixels left, so the row ends at 3 and
// "cde" moves down with it.
std::size_t ShiftJisDisplayLineEndByTheRules(std::string_view text, std::size_t from, std::size_t lineEnd, int maxWidth,
                                             CharacterWidths& widths) {
  int x = 0;
  std::size_t lastBreak = from;  // from: no break allowed yet
  line_break::Context context;
  const int* singles = nullptr;
  std::size_t i = from;
  while (i < lineEnd) {
    const auto byte = static_cast<unsigned char>(text[i]);
    line_break::Properties properties = line_break::OfByte(byte);
    if ((properties & line_break::kBlank) != 0) {
      // Blanks do not end a row, and x may pass maxWidth here. The next character that is no blank
      // then finds a negative remainder and overflows, even at width zero.
      if (x <= maxWidth) {
        x += widths.Advance(byte, x);
        ++i;
      } else {
        // Past the edge blanks only hang: their widths no longer matter,
        // and a megabyte of them costs a scan.
        while (i < lineEnd && IsBlankByte(static_cast<unsigned char>(text[i]))) ++i;
      }
      context.beforePrevious = context.previous;
      context.previous = line_break::kBlank;
      continue;
    }
    // A lead byte as the last byte of its line has no partner and stands alone.
    std::size_t length = 1;
    unsigned code = byte;
    if ((properties & line_break::kLeadByte) != 0 && i + 1 < lineEnd) {
      length = 2;
      code = (code << 8) | static_cast<unsigned char>(text[i + 1]);
      properties = line_break::OfDoubleByte(code);
    }
    const int width = widths.Width(code);
    const bool allowed = i > from && line_break::Allowed(context, properties, code);
    // Comparing with the remainder avoids adding to x first. The i > from test keeps the row's
    // first character however narrow the box is, so each row moves forward.
    if (width > maxWidth - x && i > from) {
      if (allowed) return i;
      // Push-out: what follows the last allowed break moves to the next row
      // with the character that does not fit. With none, the row is cut
      // at the last character that fits.
      return lastBreak > from ? lastBreak : i;
    }
    if (allowed) lastBreak = i;
    x += width;
    context = {context.previous, properties, code, properties};
    i += length;
    // No break is allowed between two plain single bytes (ASCII letters,
    // digits and most signs): after one, a run of them only adds widths.
    if ((properties & kNotPlain) == 0) {
      // Fetched once, and only when a plain byte turns up; the pointer stays valid because blocks
      // live as long as widths does.
      if (singles == nullptr) singles = widths.SingleByteWidths();
      while (i < lineEnd) {
        const auto next = static_cast<unsigned char>(text[i]);
        const line_break::Properties nextProperties = line_break::OfByte(next);
        if ((nextProperties & kNotPlain) != 0) break;
        if (singles[next] > maxWidth - x) return lastBreak > from ? lastBreak : i;
        x += singles[next];
        // Kept up to date for each byte, so the outer loop can judge the next character as if it
        // had read this one itself.
        context = {context.previous, nextProperties, next, nextProperties};
        ++i;
      }
    }
  }
  return lineEnd;
}

void PlaceCharacters(std::string_view text, std::size_t from, std::size_t to, CharacterWidths& widths,
                     std::vector<PlacedCharacter>& placed) {
  PlaceCharacters(text, from, to, widths, placed, std::numeric_limits<int>::max());
}

void PlaceCharacters(std::string_view text, std::size_t from, std::size_t to, CharacterWidths& widths,
                     std::vector<PlacedCharacter>& placed, TextEncoding encoding) {
  PlaceCharacters(text, from, to, widths, placed, std::numeric_limits<int>::max(), encoding);
}

void PlaceCharacters(std::string_view text, std::size_t from, std::size_t to, CharacterWidths& widths,
                     std::vector<PlacedCharacter>& placed, int maxX, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) {
    PlaceUtf8Characters(text, from, to, widths, placed, maxX);
    return;
  }
  placed.clear();
  int x = 0;
  std::size_t i = from;
  while (i < to && x < maxX) {
    const std::size_t length = CharacterLength(text, i, to);
    const unsigned code = CharacterCode(text, i, length);
    // The advance depends on x because a tab reaches the next stop counted from the row's start.
    const int width = widths.Advance(code, x);
    placed.push_back({i, length, code, x, width});
    // Stops before adding, so x cannot overflow when maxX is the largest int. A character that
    // crosses maxX is still placed whole: with maxX 20 and widths of 8, those at 0, 8 and 16 are
    // kept.
    if (width >= maxX - x) break;
    x += width;
    i += length;
  }
}

}  // namespace trinoke
