#include "core/day_file_text.h"

#include <algorithm>
#include <cstring>

#include "core/utf8_characters.h"

namespace trinoke {
namespace {

// UTF-8 is converted this many bytes at a time, so the room the conversion
// needs beside the text stays small however long the text is.
constexpr std::size_t kUtf8Chunk = 1 << 15;

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xc0) == 0x80; }

// Where a chunk of the conversion that begins at `from` may end at or before
// `end`, so that it reads as the whole text would: never inside a character
// or a run the decoder takes as one. A byte that is not a continuation byte
// always begins a decoder's step, and a lead byte takes at most the three
// continuation bytes after it; so the chunk ends before the last such byte
// among the three before `end` when `end` is a continuation byte, and at
// `end` otherwise (a continuation byte with no lead within three bytes
// before it stands alone, however long the run of them).
std::size_t ChunkEnd(std::string_view text, std::size_t from, std::size_t end) {
  if (end >= text.size() || !IsContinuationByte(text[end])) return end;
  for (std::size_t back = 1; back <= 3 && end - back > from; ++back)
    if (!IsContinuationByte(text[end - back])) return end - back;
  return end;
}

}  // namespace

bool DayFileText::Feed(std::string_view bytes) {
  if (finished_) return false;
  rule_.Feed(bytes);
  if (begun_) {
    FeedContent(bytes);
  } else if (rule_.MarkKnown()) {
    Begin(bytes);
  } else {
    head_.append(bytes);  // fewer than three bytes so far
  }
  return WantsMore();
}

void DayFileText::Finish() {
  if (finished_) return;
  encoding_ = rule_.Finish();
  if (!begun_) Begin({});
  if (utf16_) {
    units_.clear();
    utf16_->Finish(units_);
    FeedUnits();
  }
  diary_.Finish();
  // Converted before it is kept: when the room for the conversion cannot
  // be had, no text is left behind in the file's bytes to be shown as it is.
  std::string text = diary_.TakeText();
  if (encoding_ == DayFileEncoding::kUtf8) KeepOrConvertUtf8(text);
  text_ = std::move(text);
  finished_ = true;
}

std::string DayFileText::TakeText() {
  if (finished_) return std::move(text_);
  std::string text = diary_.TakeText();
  if (rule_.SoFar() == DayFileEncoding::kUtf8) KeepOrConvertUtf8(text);
  return text;
}

TextEncoding DayFileText::TextEncodingOfText() const {
  const DayFileEncoding encoding = finished_ ? encoding_ : rule_.SoFar();
  return KeepsUnicode(encoding) ? TextEncoding::kUtf8 : TextEncoding::kShiftJis;
}

void DayFileText::Begin(std::string_view bytes) {
  // The mark is known now: the text begins after it, in the bytes kept so
  // far or in this piece.
  begun_ = true;
  const std::optional<DayFileEncoding> mark = rule_.Mark();
  if (mark == DayFileEncoding::kUtf16LittleEndian || mark == DayFileEncoding::kUtf16BigEndian)
    utf16_.emplace(mark == DayFileEncoding::kUtf16BigEndian, KeepsUnicode(*mark));
  std::size_t skip = mark ? MarkLength(*mark) : 0;
  const std::size_t skippedHead = std::min(skip, head_.size());
  skip -= skippedHead;
  FeedContent(std::string_view(head_).substr(skippedHead));
  FeedContent(bytes.substr(std::min(skip, bytes.size())));
  head_.clear();
}

void DayFileText::FeedContent(std::string_view bytes) {
  if (bytes.empty() || diary_.Ended()) return;
  if (utf16_) {
    units_.clear();
    utf16_->Feed(bytes, units_);
    FeedUnits();
  } else {
    diary_.Feed(bytes);
  }
}

void DayFileText::FeedUnits() {
  if (units_.empty()) return;
  if (KeepsUnicode(DayFileEncoding::kUtf16LittleEndian)) {
    // The room only grows: a string cut and grown again at each piece
    // would clear the bytes first.
    if (converted_.size() < kMostUtf8BytesPerUnit * units_.size())
      converted_.resize(kMostUtf8BytesPerUnit * units_.size());
    diary_.Feed(std::string_view(converted_.data(), WriteUtf8Of(units_, converted_.data())));
    return;
  }
  if (converted_.size() < 2 * units_.size()) converted_.resize(2 * units_.size());
  const std::size_t length = conversion_.Utf16ToCodePage(units_, converted_.data());
  diary_.Feed(std::string_view(converted_.data(), length));
}

bool DayFileText::WantsMore() const {
  if (!diary_.Ended()) return true;
  // The text is complete. With a mark, or bytes that cannot be UTF-8, so is
  // the encoding; text of ASCII alone reads the same either way. Otherwise
  // a bad byte further on may still make the file Shift-JIS.
  return !(rule_.Decided() || rule_.AsciiSoFar());
}

void DayFileText::KeepOrConvertUtf8(std::string& text) {
  if (!KeepsUnicode(DayFileEncoding::kUtf8)) {
    ConvertUtf8InPlace(text);
    return;
  }
  // Without a mark the file is UTF-8 only because every byte of it so far
  // is, and the line rules cut it only before or after ASCII bytes: what
  // they kept needs no second look. Only a mark lets other bytes in.
  if (rule_.Mark()) ReplaceInvalidUtf8(text);
}

void DayFileText::ConvertUtf8InPlace(std::string& text) {
  // Valid UTF-8 never grows in the code page: a character of two or three
  // bytes becomes at most two, one of four bytes a single "・". So each
  // chunk is written back over the bytes it was read from, and the text
  // needs no second buffer. Only bytes that are not UTF-8 (in a file with a
  // mark) can grow, each into a "・" of two bytes; from the chunk where that
  // would overtake the bytes not yet read, the rest goes to a new text.
  const std::size_t size = text.size();
  const std::size_t chunk = std::min(size, kUtf8Chunk);
  if (units_.size() < chunk) units_.resize(chunk);
  if (converted_.size() < 2 * chunk) converted_.resize(2 * chunk);
  std::size_t read = 0;
  std::size_t written = 0;
  std::string grown;
  bool inPlace = true;
  while (read < size) {
    const std::size_t end = ChunkEnd(text, read, std::min(size, read + kUtf8Chunk));
    const std::size_t count = DecodeUtf8(std::string_view(text).substr(read, end - read), units_.data());
    const std::u16string_view units(units_.data(), count);
    read = end;
    // The chunk is all decoded: its code page form may go straight over its
    // bytes where even two bytes a unit fit.
    if (inPlace && written + 2 * count <= end) {
      written += conversion_.Utf16ToCodePage(units, text.data() + written);
      continue;
    }
    const std::size_t length = conversion_.Utf16ToCodePage(units, converted_.data());
    if (inPlace && written + length > end) {
      inPlace = false;
      grown.reserve(written + length + 2 * (size - end));
      grown.assign(text, 0, written);
    }
    if (inPlace) {
      std::memcpy(text.data() + written, converted_.data(), length);
      written += length;
    } else {
      grown.append(converted_.data(), length);
    }
  }
  if (inPlace)
    text.resize(written);
  else
    text = std::move(grown);
}

}  // namespace trinoke
