#include "core/ascii_words.h"

#include <bit>
#include <cstring>

#include "core/byte_vectors.h"

namespace trinoke {

using ascii_word::Of;

static_assert(Of(0) == 0, "the limit reads as a byte of no class");

namespace {

// The first byte at or after from, before limit, that is no ASCII letter or
// digit: eight bytes at a time. A token may be tens of kilobytes of one
// letter, which each of a token's runs reads.
std::size_t AlphanumericRunEnd(const unsigned char* bytes, std::size_t from, std::size_t limit) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kTops = 0x8080808080808080;
  // The top bit of each byte below 0x80 that lies between low and high: no
  // sum carries into the next byte.
  const auto between = [](std::uint64_t eight, unsigned low, unsigned high) {
    return (eight + kOnes * (0x80 - low)) & ~(eight + kOnes * (0x7f - high)) & kTops;
  };
#ifdef TRINOKE_SSE2
  // Sixteen at a time first.
  while (limit - from >= 16) {
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(byte_vectors::AsciiAlphanumeric(value)));
    if (mask != 0xffff) return from + static_cast<std::size_t>(std::countr_one(mask));
    from += 16;
  }
#endif
  while (limit - from >= sizeof kOnes) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes + from, sizeof eight);
    if ((eight & kTops) != 0) break;
    // A letter of either case is one of a-z with the case bit set.
    if ((between(eight | kOnes * 0x20, 'a', 'z') | between(eight, '0', '9')) != kTops) break;
    from += sizeof eight;
  }
  return from;
}

}  // namespace

std::size_t AsciiTokenReader::RunEnd(std::size_t from, ascii_word::Classes classes) const {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text_.data());
  const bool alphanumeric = (Of('a') & classes) != 0 && (Of('0') & classes) != 0;
  for (;;) {
    if (alphanumeric) from = AlphanumericRunEnd(bytes, from, limit_);
    if (from >= limit_ || (Of(bytes[from]) & classes) == 0) break;
    ++from;
  }
  if (from >= limit_) reachedLimit_ = true;
  return from;
}

bool AsciiTokenReader::Follows(std::size_t at, std::string_view what) const {
  for (std::size_t k = 0; k < what.size(); ++k) {
    unsigned char c = At(at + k);
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(what[k])) return false;
  }
  return true;
}

std::size_t AsciiTokenReader::AddressEnd(std::size_t start) {
  constexpr ascii_word::Classes kAlphanumeric = ascii_word::kLetter | ascii_word::kDigit;
  // Every start inside one run of scheme characters ends the run at the
  // same place, so one that is not followed by "://" rules out the rest.
  if ((Of(At(start)) & ascii_word::kLetter) != 0 && start >= noSchemeBefore_) {
    const std::size_t schemeEnd = RunEnd(start, ascii_word::kSchemeCharacter);
    if (Follows(schemeEnd, "://") && (Of(At(schemeEnd + 3)) & ascii_word::kLinkCharacter) != 0) return LinkEnd(start);
    noSchemeBefore_ = schemeEnd;
  }
  if (Follows(start, "www.") && (Of(At(start + 4)) & kAlphanumeric) != 0) return LinkEnd(start);
  // An e-mail address: its local part, '@', and a host name of at least
  // two labels; the same holds for every start inside one local part.
  if (start >= noMailBefore_) {
    const std::size_t localEnd = RunEnd(start, ascii_word::kLocalPartCharacter);
    if (At(localEnd) == '@' && (Of(At(localEnd + 1)) & kAlphanumeric) != 0) {
      std::size_t end = RunEnd(localEnd + 1, ascii_word::kDomainCharacter);
      bool dotted = false;
      while (At(end) == '.' && (Of(At(end + 1)) & kAlphanumeric) != 0) {
        end = RunEnd(end + 1, ascii_word::kDomainCharacter);
        dotted = true;
      }
      if (dotted) return end;
    }
    noMailBefore_ = localEnd;
  }
  return 0;
}

std::size_t AsciiTokenReader::LinkEnd(std::size_t start) const {
  std::size_t end = RunEnd(start, ascii_word::kLinkCharacter);
  long open = 0;
  for (std::size_t i = start; i < end; ++i) open += At(i) == '(' ? 1 : At(i) == ')' ? -1 : 0;
  // A full stop, a comma or a closing bracket after an address belong to
  // the sentence around it, as a reader takes them.
  while (end > start) {
    const unsigned char last = At(end - 1);
    if ((Of(last) & ascii_word::kLinkTrailer) != 0) {
      --end;
    } else if (last == ')' && open < 0) {
      --end;
      ++open;
    } else {
      break;
    }
  }
  return end;
}

std::size_t AsciiTokenReader::WordEnd(std::size_t start) const {
  constexpr ascii_word::Classes kJoined = ascii_word::kLetter | ascii_word::kDigit | ascii_word::kConnector;
  ascii_word::Classes previous = Of(At(start));
  std::size_t i = start + 1;
  for (;;) {
    const std::size_t joinedEnd = RunEnd(i, kJoined);
    if (joinedEnd > i) {
      previous = Of(At(joinedEnd - 1));
      i = joinedEnd;
    }
    const ascii_word::Classes next = Of(At(i));
    // A mark between two letters or two digits (WB6/7, WB11/12).
    const ascii_word::Classes after = Of(At(i + 1));
    const bool betweenLetters = (previous & after & ascii_word::kLetter) != 0 && (next & ascii_word::kMidLetter) != 0;
    const bool betweenDigits = (previous & after & ascii_word::kDigit) != 0 && (next & ascii_word::kMidNum) != 0;
    if (!betweenLetters && !betweenDigits) break;
    previous = after;
    i += 2;
  }
  return i;
}

AsciiToken AsciiTokenReader::TokenAt(std::size_t start) {
  if (const std::size_t end = AddressEnd(start); end > start) return {end, true};
  return {WordEnd(start), false};
}

}  // namespace trinoke
