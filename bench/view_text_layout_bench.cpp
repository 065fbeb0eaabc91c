// What the text view's layout costs for the same day held in Shift-JIS (its
// bytes, the byte walkers) and in UTF-8 (the file's own bytes, the walkers
// over grapheme clusters and the line breaks of UAX #14): a whole pass of
// the row breaks over a day of Japanese sentences, and the bytes each holds:
// the peak of the heap while the day is taken and laid out, against its
// bytes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "bench/native_bench_main.h"
#include "core/text_wrap.h"
#include "core/wrapped_text.h"

namespace {

// The heap in use and its peak: every block carries its size before it.
std::size_t gHeapInUse = 0;
std::size_t gHeapPeak = 0;
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = size;
  gHeapInUse += size;
  if (gHeapInUse > gHeapPeak) gHeapPeak = gHeapInUse;
  return block + kHeader;
}

void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) return;
  // By its address, which the compiler does not follow back to the new.
  void* block = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(pointer) - kHeader);
  gHeapInUse -= *static_cast<std::size_t*>(block);
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace {

// Sentences that code page 932 holds, in both encodings.
const std::pair<const char*, const char*> kSentences[] = {
    {"\xe4\xbb\x8a\xe6\x97\xa5\xe3\x81\xaf\xe6\x99\xb4\xe3\x82\x8c\xe3\x80\x82",
     "\x8d\xa1\x93\xfa\x82\xcd\x90\xb0\x82\xea\x81\x42"},  // 今日は晴れ。
    {"\xe6\x95\xa3\xe6\xad\xa9\xe3\x81\x97\xe3\x81\x9f\xe3\x80\x82",
     "\x8eU\x95\xe0\x82\xb5\x82\xbd\x81\x42"},  // 散歩した。
    {"\xe3\x82\xb3\xe3\x83\xbc\xe3\x83\x92\xe3\x83\xbc\xe3\x82\x92\xe9\xa3\xb2\xe3\x82\x93\xe3\x81\xa0",
     "\x83R\x81[\x83q\x81[\x82\xf0\x88\xf9\x82\xf1\x82\xbe"},  // コーヒーを飲んだ
    {"PC \xe3\x81\xa7 diary ", "PC \x82\xc5 diary "},
};

std::string Day(std::size_t bytes, bool utf8) {
  std::string text;
  unsigned seed = 7;
  while (text.size() < bytes) {
    for (int i = 0; i < 12; ++i) {
      seed = seed * 1103515245u + 12345u;
      const auto& sentence = kSentences[(seed >> 16) % 4];
      text += utf8 ? sentence.first : sentence.second;
    }
    text += "\r\n";
  }
  return text;
}

// Letters 8 pixels, everything else 16, as a Japanese font at 16 pixels.
void Measure(unsigned firstCode, std::span<int> widths) {
  for (unsigned i = 0; i < widths.size(); ++i) widths[i] = firstCode + i < 0x80 ? 8 : 16;
}
void MeasureUnits(std::u16string_view units, std::span<int> extents) {
  int x = 0;
  for (std::size_t i = 0; i < units.size() && i < extents.size(); ++i) extents[i] = x += units[i] < 0x80 ? 8 : 16;
}

void Layout(benchmark::State& state, bool utf8, std::size_t bytes) {
  const std::string day = Day(bytes, utf8);
  trinoke::CharacterWidths widths(Measure, 64, MeasureUnits);
  for (auto _ : state) {
    trinoke::WrappedText wrapped;
    wrapped.SetText(day, utf8 ? trinoke::TextEncoding::kUtf8 : trinoke::TextEncoding::kShiftJis);
    wrapped.SetLayout(&widths, 400, 8);
    benchmark::DoNotOptimize(wrapped.ExactRows());
  }
  state.counters["bytes"] = static_cast<double>(day.size());
  // Once more, weighing the heap: the day's text as the view takes it, its
  // lines and rows.
  {
    const std::size_t before = gHeapInUse;
    gHeapPeak = before;
    std::string held = day;
    trinoke::WrappedText wrapped;
    wrapped.SetText(std::move(held), utf8 ? trinoke::TextEncoding::kUtf8 : trinoke::TextEncoding::kShiftJis);
    wrapped.SetLayout(&widths, 400, 8);
    benchmark::DoNotOptimize(wrapped.ExactRows());
    state.counters["peak_heap_over_bytes"] = static_cast<double>(gHeapPeak - before) / static_cast<double>(day.size());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(day.size()));
}

}  // namespace

int main(int argc, char** argv) {
  return bench::RunNativeBenchmarks(argc, argv, [](bool shortRun) {
    const std::size_t bytes = shortRun ? (64u << 10) : (4u << 20);
    benchmark::RegisterBenchmark("layout/shift_jis", Layout, false, bytes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("layout/utf8", Layout, true, bytes)->Unit(benchmark::kMillisecond);
  });
}
