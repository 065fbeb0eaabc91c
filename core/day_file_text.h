#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/day_file_encoding.h"
#include "core/diary_text.h"
#include "core/text_encoding.h"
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
//
// In the form kAllOfUnicode a UTF-8 or UTF-16 day keeps every character:
// its text is UTF-8 (a UTF-16 file's units turned into it as they come, a
// byte that is no UTF-8 in a file marked as such as "・"), and only a
// Shift-JIS day is in the code page.
enum class DayTextForm : std::uint8_t { kCodePage, kAllOfUnicode };

class DayFileText {
 public:
  explicit DayFileText(const CodePageConversion& conversion, DayTextForm form = DayTextForm::kCodePage)
      : conversion_(conversion), form_(form) {}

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
  // How TakeText's bytes stand for the text: UTF-8 for a UTF-8 or UTF-16
  // day in the form kAllOfUnicode, the code page otherwise. Before Finish,
  // as the bytes so far point to.
  TextEncoding TextEncodingOfText() const;

 private:
  void Begin(std::string_view bytes);
  void FeedContent(std::string_view bytes);
  void FeedUnits();
  bool WantsMore() const;
  // A UTF-8 text as it is kept: as it is in the form kAllOfUnicode, in
  // the code page otherwise.
  void KeepOrConvertUtf8(std::string& text);
  void ConvertUtf8InPlace(std::string& text);

  bool KeepsUnicode(DayFileEncoding encoding) const {
    return form_ == DayTextForm::kAllOfUnicode && encoding != DayFileEncoding::kAnsi;
  }

  const CodePageConversion& conversion_;
  DayTextForm form_;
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
