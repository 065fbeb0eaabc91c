// Reading a day file's diary text against the limit of the hardware: one
// memchr scan for CR plus one memcpy of the same bytes into a new buffer. The
// reader sees the bytes in 64 KiB pieces, as the program reads a file.
//
// The reader is the program's (DayFileText: the encoding decided as the
// bytes come, then the line rules); beside it the line rules alone
// (DiaryTextBuilder), which is all a Shift-JIS file needed before UTF-8 and
// UTF-16 were read, so the cost of telling the encodings apart shows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "bench/native_bench_main.h"
#include "core/day_file_text.h"
#include "core/diary_text.h"

namespace {

constexpr std::size_t kPiece = 1 << 16;

// Shift-JIS lines of 20 to 80 bytes with CR LF, as a diary is written.
std::string TypicalDiary(std::size_t bytes) {
  static const char kWords[][5] = {"\x93\xfa", "\x8b\x4c", "\x8d\xa1", "\x93\xfa", "\x82\xcd",
                                   "\x90\xb0", "\x82\xea", "\x81\x42", "\x8e\x55", "\x95\xe0"};
  std::mt19937 random(42);
  std::string text;
  while (text.size() < bytes) {
    const std::size_t length = 20 + random() % 61;
    std::size_t line = 0;
    while (line + 2 <= length) {
      text += kWords[random() % 10];
      line += 2;
    }
    text += "\r\n";
  }
  return text;
}

std::string OneLine(std::size_t bytes) { return std::string(bytes, 'a'); }

std::string CrOnlyLines(std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += "\x93\xfa\x8b\x4c of a day, written on an old Mac\r";
  return text;
}

// Shift-JIS files never reach the system's conversion, which this build
// does not have.
class NoConversion final : public trinoke::CodePageConversion {
 public:
  std::size_t Utf16ToCodePage(std::u16string_view, char*) const override { std::abort(); }
};

template <typename Reader>
Reader MakeReader(const trinoke::CodePageConversion& conversion) {
  if constexpr (std::is_same_v<Reader, trinoke::DayFileText>)
    return Reader(conversion);
  else
    return Reader();
}

template <typename Reader>
void ReadDiary(benchmark::State& state, const std::string& file) {
  const NoConversion conversion;
  for (auto _ : state) {
    Reader diary = MakeReader<Reader>(conversion);
    diary.Reserve(file.size());  // the program knows the file's size too
    for (std::size_t offset = 0; offset < file.size(); offset += kPiece)
      if (!diary.Feed(std::string_view(file).substr(offset, kPiece))) break;
    diary.Finish();
    const std::string text = diary.TakeText();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void ScanAndCopy(benchmark::State& state, const std::string& file) {
  for (auto _ : state) {
    // A new buffer each time, as the reader builds a new text for each file.
    std::unique_ptr<char[]> copy(new char[file.size()]);
    std::size_t lines = 0;
    for (const char *p = file.data(), *end = p + file.size();
         (p = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)))) != nullptr; ++p)
      ++lines;
    std::memcpy(copy.get(), file.data(), file.size());
    benchmark::DoNotOptimize(lines);
    benchmark::DoNotOptimize(copy.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void Register(const char* name, const std::string& file) {
  benchmark::RegisterBenchmark((std::string("reader/") + name).c_str(), [file](benchmark::State& s) {
    ReadDiary<trinoke::DayFileText>(s, file);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((std::string("lines/") + name).c_str(), [file](benchmark::State& s) {
    ReadDiary<trinoke::DiaryTextBuilder>(s, file);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark((std::string("limit/") + name).c_str(), [file](benchmark::State& s) {
    ScanAndCopy(s, file);
  })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunNativeBenchmarks(argc, argv, [](bool shortRun) {
    const std::size_t scale = shortRun ? 16 : 1;
    Register("typical_4MB", TypicalDiary((4u << 20) / scale));
    Register("one_64MB_line", OneLine(shortRun ? (1u << 20) : (64u << 20)));
    Register("cr_only_4MB", CrOnlyLines((4u << 20) / scale));
  });
}
