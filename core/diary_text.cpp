#include "core/diary_text.h"

#include <algorithm>

#include "core/byte_find.h"

namespace trinoke {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndOfText = '\x1a';

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

struct SpecialBytes {
  const char* endOfText;  // the first Ctrl+Z, or nullptr
  bool nul;               // a NUL before it
};

// Most day files hold neither Ctrl+Z nor NUL: one scan of a piece for
// either tells, and then nothing else looks for them.
SpecialBytes FindSpecialBytes(const char* begin, const char* end) {
  const char* const first = FindEitherByte(begin, end, kEndOfText, '\0');
  if (first == nullptr || *first == kEndOfText) return {first, false};
  return {FindByte(first + 1, end, kEndOfText), true};
}

}  // namespace

bool DiaryTextBuilder::Feed(std::string_view bytes) {
  if (ended_) return false;
  const char* position = bytes.data();
  // Nothing after a Ctrl+Z is read, so the lines are looked for only before
  // it; searching it once per call keeps the scan linear.
  const SpecialBytes special = FindSpecialBytes(position, position + bytes.size());
  const char* const endOfText = special.endOfText;
  const char* const end = endOfText != nullptr ? endOfText : position + bytes.size();
  pieceHasNul_ = special.nul;

  if (afterCr_ && position != end) {
    afterCr_ = false;
    crLfText_ = *position == kLf;
    if (crLfText_) ++position;
  }
  while (position != end) {
    if (!lineOpen_) {
      position = crLfText_ ? TakeWholeCrLfLines(position, end) : TakeWholeCrLines(position, end);
      if (position == end) break;
    }
    if (!lineOpen_) {
      const char* const after = SkipCommentLines(position, end);
      if (after != position) {
        position = after;
        if (position == end) {
          // The LF that may belong to the last one's line end comes with
          // the next bytes.
          afterCr_ = endOfText == nullptr && position[-1] == kCr;
          break;
        }
        continue;
      }
    }
    const char* const cr = FindByte(position, end, kCr);
    if (cr == nullptr) {
      Append(position, end);
      break;
    }
    Append(position, cr);
    OpenLine();  // an empty line is a line too
    EndLine();
    if (ended_) return false;
    position = cr + 1;
    if (position == end) {
      // The LF that may belong to this line end comes with the next bytes.
      afterCr_ = endOfText == nullptr;
    } else {
      crLfText_ = *position == kLf;
      if (crLfText_) ++position;
    }
  }

  if (endOfText != nullptr) {
    // A Ctrl+Z right at the start of a line leaves no line behind it.
    if (lineOpen_) EndLine();
    ended_ = true;
    afterCr_ = false;
  }
  return !ended_;
}

void DiaryTextBuilder::Finish() {
  // No open line means the file ended right after a line end (or was
  // empty), which adds no line of its own.
  if (!ended_ && lineOpen_) EndLine();
  afterCr_ = false;
}

std::string DiaryTextBuilder::TakeText() {
  if (lineOpen_) {
    // Shrinking gives back nothing and cannot fail.
    text_.resize(lineCount_ > 0 ? lineStart_ - 2 : lineStart_);
    lineOpen_ = false;
  }
  return std::move(text_);
}

const char* DiaryTextBuilder::SkipCommentLines(const char* begin, const char* end) {
  // Comment lines that end in these bytes are passed over, not copied in
  // and taken out again: a file of comments costs a scan. Their line ends
  // are mostly a few bytes on, where a byte loop beats a library call.
  const char* position = begin;
  while (end - position >= 3 && position[0] == '/' && position[1] == '/') {
    const char* cr = position + 2;
    const char* const near = std::min(end, position + 32);
    while (cr != near && *cr != kCr) ++cr;
    if (cr == near) cr = FindByte(near, end, kCr);
    if (cr == nullptr || cr == end) break;  // the line goes on in the next bytes
    position = cr + 1;
    if (position == end) break;
    crLfText_ = *position == kLf;
    if (crLfText_) ++position;
  }
  return position;
}

const char* DiaryTextBuilder::TakeWholeCrLfLines(const char* begin, const char* end) {
  // Lines that end in CR LF and are neither comments nor the end mark are
  // shown exactly as they are stored, line ends included: a run of them is
  // copied in one piece. Anything else is left to the line-by-line path.
  const char* position = begin;
  std::size_t lines = 0;
  for (;;) {
    const char* const cr = FindByte(position, end, kCr);
    if (cr == nullptr || cr + 1 == end || cr[1] != kLf) break;
    // Most lines begin with neither mark: one byte tells.
    if (cr != position && (*position == '-' || *position == '/')) {
      const std::string_view line(position, static_cast<std::size_t>(cr - position));
      if (StartsWith(line, "---") || StartsWith(line, "//")) break;
    }
    position = cr + 2;
    ++lines;
  }
  if (lines == 0) return begin;
  if (lineCount_ > 0) text_ += "\r\n";
  AppendShown(begin, position - 2);
  lineCount_ += lines;
  return position;
}

const char* DiaryTextBuilder::TakeWholeCrLines(const char* begin, const char* end) {
  // Lines that end in a CR alone (as an old Mac wrote them) are shown with
  // CR LF between them: each is copied together with its CR and followed by
  // an LF, and the run's last line end is taken off again.
  const char* position = begin;
  const std::size_t runStart = text_.size();
  std::size_t lines = 0;
  for (;;) {
    const char* const cr = FindByte(position, end, kCr);
    if (cr == nullptr || cr + 1 == end || cr[1] == kLf) break;
    if (cr != position && (*position == '-' || *position == '/')) {
      const std::string_view line(position, static_cast<std::size_t>(cr - position));
      if (StartsWith(line, "---") || StartsWith(line, "//")) break;
    }
    if (lines == 0 && lineCount_ > 0) text_ += "\r\n";
    text_.append(position, static_cast<std::size_t>(cr + 1 - position));
    text_.push_back(kLf);
    ++lines;
    position = cr + 1;
  }
  if (lines == 0) return begin;
  text_.resize(text_.size() - 2);
  lineCount_ += lines;
  if (pieceHasNul_) BlankNuls(runStart);
  return position;
}

void DiaryTextBuilder::Append(const char* begin, const char* end) {
  if (begin == end) return;
  OpenLine();
  AppendShown(begin, end);
}

void DiaryTextBuilder::AppendShown(const char* begin, const char* end) {
  const std::size_t from = text_.size();
  text_.append(begin, static_cast<std::size_t>(end - begin));
  if (pieceHasNul_) BlankNuls(from);
}

void DiaryTextBuilder::BlankNuls(std::size_t from) {
  // The bytes just appended are still in the cache: turning NUL into a
  // blank here costs no second pass over the text. One pass over them, not
  // a search from each NUL to the next: a file of zeros is all NULs.
  std::replace(text_.begin() + static_cast<std::ptrdiff_t>(from), text_.end(), '\0', ' ');
}

void DiaryTextBuilder::OpenLine() {
  if (lineOpen_) return;
  lineOpen_ = true;
  if (lineCount_ > 0) text_ += "\r\n";
  lineStart_ = text_.size();
}

void DiaryTextBuilder::EndLine() {
  lineOpen_ = false;
  const std::string_view line = std::string_view(text_).substr(lineStart_);
  const bool endMark = StartsWith(line, "---");
  if (endMark || StartsWith(line, "//")) {
    // Take the line back out, with the line end put before it.
    text_.resize(lineCount_ > 0 ? lineStart_ - 2 : lineStart_);
    ended_ = endMark;
    return;
  }
  ++lineCount_;
}

std::string DiaryTextOf(std::string_view fileBytes) {
  DiaryTextBuilder builder;
  builder.Feed(fileBytes);
  builder.Finish();
  return builder.Text();
}

}  // namespace trinoke
