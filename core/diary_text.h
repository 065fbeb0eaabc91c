#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace trinoke {

// Turns the bytes of a day file into the diary text shown for it.
//
// Lines end at CR; an LF directly after a CR belongs to that line end, a lone
// LF stays in the line. Ctrl+Z (byte 26) ends the text. A line beginning with
// "---" ends the diary text, a line beginning with "//" is a comment. The last
// line needs no line end.
//
// The bytes arrive in pieces of any size (the file is read in chunks), so a
// CR LF pair, a "---" or a "//" may be split across two calls of Feed.
class DiaryTextBuilder {
 public:
  // Takes the next bytes of the file. Returns false once the diary text has
  // ended ("---" line or Ctrl+Z): the caller need read no further.
  bool Feed(std::string_view bytes);

  // The file has ended: a last line without a line end still counts.
  void Finish();

  bool Ended() const { return ended_; }

  // The caller may know how many bytes will come (the file's size): the
  // text then grows in place instead of being moved as it grows. A file of
  // CR-only lines gains an LF a line, so an eighth more is kept in hand;
  // memory that is never written is never touched either.
  void Reserve(std::size_t bytes) { text_.reserve(bytes + bytes / 8 + 2); }

  // The diary lines, joined by CR LF (no trailing line end), once the file
  // has ended (Finish). A NUL byte is shown as a blank, so it can neither
  // hide the rest of its line nor join it to the next in a text control.
  const std::string& Text() const { return text_; }
  // Hands the text over without a copy; the builder is done with then.
  // Before Finish (the reading failed part way) it is the lines ended so
  // far: a line whose end has not been read may still turn out a comment or
  // the end mark, so it is never shown.
  std::string TakeText();
  std::size_t LineCount() const { return lineCount_; }

 private:
  const char* SkipCommentLines(const char* begin, const char* end);
  const char* TakeWholeCrLfLines(const char* begin, const char* end);
  const char* TakeWholeCrLines(const char* begin, const char* end);
  void Append(const char* begin, const char* end);
  void AppendShown(const char* begin, const char* end);
  void BlankNuls(std::size_t from);
  void OpenLine();
  void EndLine();

  // The line being read goes straight into text_, after the line end that
  // separates it from the previous line, and is taken back out when it turns
  // out to be a comment or the end mark. So each byte is copied once.
  std::string text_;
  std::size_t lineStart_ = 0;  // where the line being read begins in text_
  std::size_t lineCount_ = 0;
  bool lineOpen_ = false;
  bool afterCr_ = false;
  bool ended_ = false;
  bool crLfText_ = true;      // the lines so far ended in CR LF
  bool pieceHasNul_ = false;  // the bytes being fed hold a NUL
};

// Convenience for a whole file held in memory.
std::string DiaryTextOf(std::string_view fileBytes);

}  // namespace trinoke
