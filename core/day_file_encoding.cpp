/*
 * Tells a day file's encoding from its bytes, which may come in pieces of any size. The first
 * three are held back to look for a byte order mark, which settles the answer. Without a mark they
 * go to the UTF-8 check, followed by the rest of the file. Feed takes the pieces in file order and
 * Finish gives the final answer, while Decided and SoFar can be asked in between.
 */
#include "core/day_file_encoding.h"

#include <algorithm>
#include <cstring>

namespace trinoke {
namespace {

constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";
constexpr std::string_view kUtf16LittleEndianMark = "\xff\xfe";
constexpr std::string_view kUtf16BigEndianMark = "\xfe\xff";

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

void DayFileEncodingRule::Feed(std::string_view bytes) {
  if (!markKnown_) {
    // A mark may come split over the first pieces: its bytes are kept
    // until three are there.
    const std::size_t taken = std::min(bytes.size(), sizeof head_ - headLength_);
    if (taken > 0) std::memcpy(head_ + headLength_, bytes.data(), taken);
    headLength_ += taken;
    // DecideMark passes the held bytes on itself, so without this the UTF-8 check would read them
    // twice.
    bytes.remove_prefix(taken);
    if (headLength_ < sizeof head_) return;
    DecideMark();
  }
  if (!mark_) utf8_.Feed(bytes);
}

DayFileEncoding DayFileEncodingRule::Finish() {
  // A file shorter than three bytes, even an empty one, gets here with its mark still undecided.
  if (!markKnown_) DecideMark();
  if (mark_) return *mark_;
  return utf8_.ValidWhole() && utf8_.HasLongSequence() ? DayFileEncoding::kUtf8 : DayFileEncoding::kAnsi;
}

std::optional<DayFileEncoding> DayFileEncodingRule::Decided() const {
  if (!markKnown_) return std::nullopt;
  if (mark_) return mark_;
  // Only a failure is final: bytes that are valid so far may still be followed by invalid ones.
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
