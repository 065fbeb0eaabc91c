#include "core/utf8_search.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/byte_find.h"
#include "core/utf8_reading_units.h"

namespace trinoke {
namespace {

unsigned char FoldedByte(char byte, bool ignoreCase) {
  const auto value = static_cast<unsigned char>(byte);
  return ignoreCase && value >= 'A' && value <= 'Z' ? static_cast<unsigned char>(value + ('a' - 'A')) : value;
}

bool IsAsciiLetter(unsigned char byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'); }

// Knuth-Morris-Pratt over the bytes, folded when the case is ignored: each
// byte of the text is read once and looked at no more than twice over.
class FoldedNeedle {
 public:
  FoldedNeedle(std::string_view needle, bool ignoreCase) : ignoreCase_(ignoreCase), border_(needle.size()) {
    folded_.reserve(needle.size());
    for (const char byte : needle) folded_.push_back(static_cast<char>(FoldedByte(byte, ignoreCase)));
    // border_[i]: the longest proper border of the needle's first i + 1 bytes.
    for (std::size_t i = 1, k = 0; i < folded_.size(); ++i) {
      while (k > 0 && folded_[i] != folded_[k]) k = border_[k - 1];
      if (folded_[i] == folded_[k]) ++k;
      border_[i] = k;
    }
  }

  std::size_t Size() const { return folded_.size(); }

  // The starts of the matches that lie in [from, to), in order, handed to
  // accept until it takes one: that start, or to when it takes none.
  template <typename Accept>
  std::size_t Scan(std::string_view text, std::size_t from, std::size_t to, Accept accept) const {
    const std::size_t size = folded_.size();
    // A needle whose last byte is nowhere in the range is found nowhere:
    // one look at the byte scan's speed before any byte is matched.
    if (size > 1 && to - from >= size &&
        FirstBytes(text, to, static_cast<unsigned char>(folded_.back()), ignoreCase_).NextFrom(from + size - 1) >= to)
      return to;
    FirstBytes first(text, to, static_cast<unsigned char>(folded_[0]), ignoreCase_);
    std::size_t matched = 0;
    for (std::size_t i = from; i < to;) {
      if (matched == 0) {
        i = first.NextFrom(i);
        if (i >= to) break;
      }
      const char byte = static_cast<char>(FoldedByte(text[i], ignoreCase_));
      while (matched > 0 && byte != folded_[matched]) matched = border_[matched - 1];
      if (byte == folded_[matched]) ++matched;
      ++i;
      if (matched == size) {
        if (accept(i - size)) return i - size;
        matched = border_[size - 1];
      }
    }
    return to;
  }

 private:
  // Where the needle's first byte is next, in either case when the case is
  // ignored: the byte scan's speed (core/byte_find), 64 KB ahead at a time so a match near the
  // start costs little even when one case is nowhere, and each byte read by
  // it at most once a case.
  class FirstBytes {
   public:
    FirstBytes(std::string_view text, std::size_t to, unsigned char first, bool ignoreCase)
        : text_(text),
          to_(to),
          cases_{{first}, {ignoreCase && IsAsciiLetter(first) ? static_cast<unsigned char>(first ^ 0x20) : first}},
          count_(cases_[0].byte == cases_[1].byte ? 1 : 2) {}

    std::size_t NextFrom(std::size_t at) {
      while (at < to_) {
        const std::size_t end = to_ - at > kAhead ? at + kAhead : to_;
        std::size_t next = end;
        for (std::size_t which = 0; which < count_; ++which) {
          Case& byteCase = cases_[which];
          if (byteCase.hit != kNone && byteCase.hit >= at) {
            next = std::min(next, byteCase.hit);
            continue;
          }
          const std::size_t start = std::max(at, byteCase.clearTo);
          if (start >= end) continue;
          const char* const found =
              FindByte(text_.data() + start, text_.data() + end, static_cast<char>(byteCase.byte));
          if (found == nullptr) {
            byteCase.hit = kNone;
            byteCase.clearTo = end;
            continue;
          }
          byteCase.hit = static_cast<std::size_t>(found - text_.data());
          byteCase.clearTo = byteCase.hit + 1;
          next = std::min(next, byteCase.hit);
        }
        if (next < end) return next;
        at = end;
      }
      return to_;
    }

   private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr std::size_t kAhead = std::size_t{1} << 16;
    struct Case {
      unsigned char byte;
      std::size_t hit = kNone;  // the next one found
      std::size_t clearTo = 0;  // none before here but the hit
    };
    std::string_view text_;
    std::size_t to_;
    Case cases_[2];
    std::size_t count_;
  };

  bool ignoreCase_;
  std::string folded_;
  std::vector<std::size_t> border_;
};

// A backward search reads the range in parts from its end, each part twice
// the last, and takes the last whole match of the first part that has one.
constexpr std::size_t kFirstPartSearchedBack = std::size_t{1} << 16;

}  // namespace

std::optional<TextRange> FindUtf8(std::string_view text, const LineIndex& lines, std::size_t from, std::size_t to,
                                  std::string_view needle, bool backward, bool ignoreCase) {
  to = std::min(to, text.size());
  if (needle.empty() || from > to || to - from < needle.size()) return std::nullopt;
  const FoldedNeedle searched(needle, ignoreCase);
  const std::size_t size = searched.Size();
  if (!backward) {
    // A match that cuts a character or a cluster at either end is passed
    // over; its starts and its ends each come in order.
    Utf8CharacterStarts starts(text, lines);
    Utf8CharacterStarts ends(text, lines);
    const std::size_t start =
        searched.Scan(text, from, to, [&](std::size_t at) { return starts.StartsAt(at) && ends.StartsAt(at + size); });
    if (start == to) return std::nullopt;
    return TextRange{start, start + size};
  }
  std::size_t partEnd = to - size + 1;  // the matches of this part start before it
  for (std::size_t part = std::max(kFirstPartSearchedBack, size);; part *= 2) {
    const std::size_t partStart = partEnd - from > part ? partEnd - part : from;
    Utf8CharacterStarts starts(text, lines);
    Utf8CharacterStarts ends(text, lines);
    std::optional<std::size_t> last;
    searched.Scan(text, partStart, partEnd + size - 1, [&](std::size_t at) {
      if (starts.StartsAt(at) && ends.StartsAt(at + size)) last = at;
      return false;
    });
    if (last) return TextRange{*last, *last + size};
    if (partStart == from) return std::nullopt;
    partEnd = partStart;
  }
}

}  // namespace trinoke
