#include "core/day_file_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace trinoke {
namespace {

constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";
constexpr std::string_view kUtf16LittleEndianMark = "\xff\xfe";
constexpr std::string_view kUtf16BigEndianMark = "\xfe\xff";

// Eight bytes at a time while none has its top bit set: day files are mostly
// line ends and ASCII between the multi-byte characters.
const unsigned char* SkipAscii(const unsigned char* position, const unsigned char* end) {
  constexpr std::uint64_t kTopBits = 0x8080808080808080u;
  while (end - position >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, position, sizeof word);
    if ((word & kTopBits) != 0) break;
    position += 8;
  }
  while (position != end && *position < 0x80) ++position;
  return position;
}

// Japanese in UTF-8 is three bytes a character: a run of such characters
// (leads E1-EC and EE-EF, whose second byte may be any continuation byte)
// is taken three bytes at a time.
const unsigned char* SkipThreeByteCharacters(const unsigned char* position, const unsigned char* end) {
  while (end - position >= 3) {
    const unsigned char lead = position[0];
    if (lead < 0xe1 || lead > 0xef || lead == 0xed) break;
    if ((position[1] & 0xc0) != 0x80 || (position[2] & 0xc0) != 0x80) break;
    position += 3;
  }
  return position;
}

}  // namespace

std::size_t MarkLength(DayFileEncoding encoding) {
  switch (encoding) {
    case DayFileEncoding::kUtf8:
      return kUtf8Mark.size();
    case DayFileEncoding::kUtf16LittleEndian:
      return kUtf16LittleEndianMark.size();
    case DayFileEncoding::kUtf16BigEndian:
      return kUtf16BigEndianMark.size();
    case DayFileEncoding::kAnsi:
      break;
  }
  return 0;
}

void Utf8Check::Feed(std::string_view bytes) {
  if (!valid_ || bytes.empty()) return;
  const auto* position = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* const end = position + bytes.size();
  while (position != end) {
    if (needed_ > 0) {
      const unsigned char byte = *position++;
      if (byte < low_ || byte > high_) {
        valid_ = false;
        return;
      }
      low_ = 0x80;
      high_ = 0xbf;
      --needed_;
      continue;
    }
    const unsigned char* const afterCharacters = SkipThreeByteCharacters(position, end);
    if (afterCharacters != position) {
      ascii_ = false;
      longSequence_ = true;
    }
    const unsigned char* const nonAscii = SkipAscii(afterCharacters, end);
    if (nonAscii == end) return;
    ascii_ = false;
    const unsigned char lead = *nonAscii;
    position = nonAscii + 1;
    // The ranges of the second byte that keep a sequence from being
    // overlong (E0, F0), a surrogate (ED) or above U+10FFFF (F4).
    if (lead >= 0xc2 && lead <= 0xdf) {
      needed_ = 1;
    } else if (lead >= 0xe0 && lead <= 0xef) {
      needed_ = 2;
      low_ = lead == 0xe0 ? 0xa0 : 0x80;
      high_ = lead == 0xed ? 0x9f : 0xbf;
      longSequence_ = true;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
      needed_ = 3;
      low_ = lead == 0xf0 ? 0x90 : 0x80;
      high_ = lead == 0xf4 ? 0x8f : 0xbf;
      longSequence_ = true;
    } else {
      valid_ = false;  // a continuation byte without a lead, C0, C1 or F5-FF
      return;
    }
  }
}

void DayFileEncodingRule::Feed(std::string_view bytes) {
  if (!markKnown_) {
    // A mark may come split over the first pieces: its bytes are kept
    // until three are there.
    const std::size_t taken = std::min(bytes.size(), sizeof head_ - headLength_);
    if (taken > 0) std::memcpy(head_ + headLength_, bytes.data(), taken);
    headLength_ += taken;
    bytes.remove_prefix(taken);
    if (headLength_ < sizeof head_) return;
    DecideMark();
  }
  if (!mark_) utf8_.Feed(bytes);
}

DayFileEncoding DayFileEncodingRule::Finish() {
  if (!markKnown_) DecideMark();
  if (mark_) return *mark_;
  return utf8_.ValidWhole() && utf8_.HasLongSequence() ? DayFileEncoding::kUtf8 : DayFileEncoding::kAnsi;
}

std::optional<DayFileEncoding> DayFileEncodingRule::Decided() const {
  if (!markKnown_) return std::nullopt;
  if (mark_) return mark_;
  if (!utf8_.ValidSoFar()) return DayFileEncoding::kAnsi;
  return std::nullopt;
}

DayFileEncoding DayFileEncodingRule::SoFar() const {
  if (mark_) return *mark_;
  return utf8_.ValidSoFar() && utf8_.HasLongSequence() ? DayFileEncoding::kUtf8 : DayFileEncoding::kAnsi;
}

void DayFileEncodingRule::DecideMark() {
  markKnown_ = true;
  const std::string_view head(reinterpret_cast<const char*>(head_), headLength_);
  if (head.starts_with(kUtf8Mark))
    mark_ = DayFileEncoding::kUtf8;
  else if (head.starts_with(kUtf16LittleEndianMark))
    mark_ = DayFileEncoding::kUtf16LittleEndian;
  else if (head.starts_with(kUtf16BigEndianMark))
    mark_ = DayFileEncoding::kUtf16BigEndian;
  else
    utf8_.Feed(head);
}

DayFileEncoding DayFileEncodingOf(std::string_view fileBytes) {
  DayFileEncodingRule rule;
  rule.Feed(fileBytes);
  return rule.Finish();
}

}  // namespace trinoke
