#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

  // The diary lines completed so far, joined by CR LF (no trailing line end).
  // A NUL byte is shown as a blank, so it can neither hide the rest of its
  // line nor join it to the next in a text control.
  const std::string& Text() const { return text_; }
  std::size_t LineCount() const { return lineCount_; }

 private:
  void EndLine();

  std::string text_;
  std::string pending_;  // the line being read, not yet known to be shown
  std::size_t lineCount_ = 0;
  bool afterCr_ = false;
  bool ended_ = false;
};

// Convenience for a whole file held in memory.
std::string DiaryTextOf(std::string_view fileBytes);

}  // namespace trinoke
