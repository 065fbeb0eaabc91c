#include "core/diary_text.h"

#include <cstring>

namespace trinoke {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kEndOfText = '\x1a';

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

const char* Find(const char* begin, const char* end, char byte) {
  if (begin == end) return nullptr;  // an empty view may have no data pointer
  return static_cast<const char*>(std::memchr(begin, byte, static_cast<std::size_t>(end - begin)));
}

}  // namespace

bool DiaryTextBuilder::Feed(std::string_view bytes) {
  if (ended_) return false;
  const char* position = bytes.data();
  // Nothing after a Ctrl+Z is read, so the lines are looked for only before
  // it; searching it once per call keeps the scan linear.
  const char* const endOfText = Find(position, position + bytes.size(), kEndOfText);
  const char* const end = endOfText != nullptr ? endOfText : position + bytes.size();

  if (afterCr_ && position != end) {
    afterCr_ = false;
    if (*position == kLf) ++position;
  }
  while (position != end) {
    const char* const cr = Find(position, end, kCr);
    if (cr == nullptr) {
      pending_.append(position, static_cast<std::size_t>(end - position));
      break;
    }
    pending_.append(position, static_cast<std::size_t>(cr - position));
    EndLine();
    if (ended_) return false;
    position = cr + 1;
    if (position == end) {
      // The LF that may belong to this line end comes with the next bytes.
      afterCr_ = endOfText == nullptr;
    } else if (*position == kLf) {
      ++position;
    }
  }

  if (endOfText != nullptr) {
    // A Ctrl+Z right at the start of a line leaves no line behind it.
    if (!pending_.empty()) EndLine();
    ended_ = true;
    pending_.clear();
    afterCr_ = false;
  }
  return !ended_;
}

void DiaryTextBuilder::Finish() {
  // An empty pending line means the file ended right after a line end (or
  // was empty), which adds no line of its own.
  if (!ended_ && !pending_.empty()) EndLine();
  afterCr_ = false;
}

void DiaryTextBuilder::EndLine() {
  if (StartsWith(pending_, "---")) {
    ended_ = true;
    pending_.clear();
    return;
  }
  if (StartsWith(pending_, "//")) {
    pending_.clear();
    return;
  }
  std::size_t start = 0;
  if (lineCount_ == 0) {
    // The first line is taken over whole: a file of one huge line is not
    // copied a second time.
    text_.swap(pending_);
  } else {
    text_ += "\r\n";
    start = text_.size();
    text_ += pending_;
  }
  pending_.clear();
  ++lineCount_;

  std::size_t nul = text_.find('\0', start);
  while (nul != std::string::npos) {
    text_[nul] = ' ';
    nul = text_.find('\0', nul + 1);
  }
}

std::string DiaryTextOf(std::string_view fileBytes) {
  DiaryTextBuilder builder;
  builder.Feed(fileBytes);
  builder.Finish();
  return builder.Text();
}

}  // namespace trinoke
