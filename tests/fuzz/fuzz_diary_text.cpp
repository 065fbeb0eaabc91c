// The diary text of a day file, fed in pieces of a size the input chooses,
// against a byte-by-byte reading of the line rules.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/diary_text.h"
#include "tests/fuzz/plain_diary_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 17;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  trinoke::DiaryTextBuilder builder;
  for (std::size_t offset = 0; offset < bytes.size(); offset += piece) {
    if (!builder.Feed(bytes.substr(offset, piece))) break;
  }
  builder.Finish();

  if (builder.Text() != trinoke::fuzz::PlainDiaryText(bytes)) std::abort();
  return 0;
}
