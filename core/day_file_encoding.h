#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/utf8_text.h"

namespace trinoke {

// How the bytes of a day file stand for its text. The diary's own tools
// write the ANSI code page (Shift-JIS); today's editors often save UTF-8
// without a mark (Notepad since Windows 10 1903) or UTF-16 ("Unicode").
enum class DayFileEncoding { kAnsi, kUtf8, kUtf16LittleEndian, kUtf16BigEndian };

// The bytes of the byte-order mark that names the encoding: EF BB BF, FF FE
// or FE FF; 0 for a file read without a mark.
std::size_t MarkLength(DayFileEncoding encoding);

// Decides a day file's encoding from its own bytes, which arrive in pieces of
// any size:
// - a file beginning with EF BB BF is UTF-8, FF FE UTF-16 little-endian, and
//   FE FF UTF-16 big-endian;
// - any other file is UTF-8 when it is strict UTF-8 from start to end and
//   holds a sequence of three or more bytes (Japanese in UTF-8 is three bytes
//   a character, while a Shift-JIS file of half-width katakana alone can be
//   valid two-byte UTF-8);
// - everything else is the ANSI code page, read as it always was.
class DayFileEncodingRule {
 public:
  void Feed(std::string_view bytes);
  // The whole file has been fed.
  DayFileEncoding Finish();

  // The encoding as soon as the bytes so far decide it, whatever follows: a
  // mark, or a byte that UTF-8 does not allow.
  std::optional<DayFileEncoding> Decided() const;
  // Whether the first bytes have been seen that tell a mark (or the file
  // ended before them); the mark itself is MarkLength(*Decided()).
  bool MarkKnown() const { return markKnown_; }
  // The encoding the mark names, once MarkKnown; nothing for a file without
  // one.
  std::optional<DayFileEncoding> Mark() const { return mark_; }
  // What the bytes so far point to when the rest of the file cannot be read:
  // a sequence cut off at the end is not held against UTF-8.
  DayFileEncoding SoFar() const;
  // Not a byte above 0x7F so far: such text reads the same in every
  // encoding without a mark.
  bool AsciiSoFar() const { return markKnown_ && !mark_ && utf8_.AsciiSoFar(); }

 private:
  void DecideMark();

  unsigned char head_[3] = {};
  std::size_t headLength_ = 0;
  bool markKnown_ = false;
  std::optional<DayFileEncoding> mark_;
  Utf8Check utf8_;
};

// The rule over a whole file held in memory.
DayFileEncoding DayFileEncodingOf(std::string_view fileBytes);

}  // namespace trinoke
