#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/day_file_encoding.h"
#include "core/diary_text.h"
#include "core/utf16_text.h"
#include "core/utf8_text.h"
#include "core/wrapped_text.h"

namespace trinoke {

// The system's conversion into the text boxes' code page; the Windows layer
// gives it.
class CodePageConversion {
 public:
  virtual ~CodePageConversion() = default;
  // Characters of the Basic Multilingual Plane to the code page, a character
  // it has no form for as "・" (never a look-alike). Writes at most two bytes
  // a unit and returns how many it wrote.
  virtual std::size_t Utf16ToCodePage(std::u16string_view units, char* bytes) const = 0;
};

// The diary text of a day file in whatever encoding the file is
// (DayFileEncodingRule), in the text boxes' code page, from the file's bytes
// in pieces of any size. The line rules of DiaryTextBuilder apply to the
// text the file stands for, whatever its encoding.
//
// UTF-16 is converted piece by piece before the line rules see it. UTF-8
// needs no conversion first: the line rules look only at ASCII bytes, which
// UTF-8 never uses inside a character, and the conversion leaves them as
// they are and makes no ASCII byte of anything else. So the bytes go through
// the line rules as they come, whether they turn out to be Shift-JIS or
// UTF-8, and only the text shown is converted, in place, once the file has
// told which it is.
class DayFileText {
 public:
  explicit DayFileText(const CodePageConversion& conversion) : conversion_(conversion) {}

  // Takes the next bytes of the file. Returns false once nothing that
  // follows can change the text.
  bool Feed(std::string_view bytes);
  // The file has ended.
  void Finish();

  // As DiaryTextBuilder::Reserve, with the file's size.
  void Reserve(std::size_t bytes) { diary_.Reserve(bytes); }
  std::size_t LineCount() const { return diary_.LineCount(); }
  // What showing the text read so far would cost in memory: its bytes and
  // each line's place in the text view's layout (kLayoutBytesPerLine). A
  // file of empty lines costs fourteen bytes a byte.
  std::uint64_t ShowingCost() const {
    const std::size_t bytes = finished_ ? text_.size() : diary_.Text().size();
    return std::uint64_t{bytes} + std::uint64_t{LineCount()} * kLayoutBytesPerLine;
  }
  // The text in the code page, with CR LF between the lines; hands it over,
  // after which the object is done with. Before Finish (the reading failed
  // part way) it is the lines ended so far, in the encoding the bytes so
  // far point to; the line being read is left out.
  std::string TakeText();
  // The file's encoding, once finished.
  DayFileEncoding Encoding() const { return encoding_; }

 private:
  void Begin(std::string_view bytes);
  void FeedContent(std::string_view bytes);
  void FeedUnits();
  bool WantsMore() const;
  void ConvertUtf8InPlace(std::string& text);

  const CodePageConversion& conversion_;
  DayFileEncodingRule rule_;
  DiaryTextBuilder diary_;
  std::string head_;  // the first bytes, until they tell whether there is a mark
  bool begun_ = false;
  bool finished_ = false;
  DayFileEncoding encoding_ = DayFileEncoding::kAnsi;
  std::optional<Utf16FileDecoder> utf16_;
  // Room for the conversions, kept from piece to piece.
  std::u16string units_;
  std::string converted_;
  std::string text_;
};

}  // namespace trinoke
