#pragma once

// What the native benchmarks share: their main. CTest runs each with
// --short, which asks for small inputs and is not Google Benchmark's.
#include <benchmark/benchmark.h>

#include <functional>
#include <string_view>
#include <vector>

namespace bench {

inline int RunNativeBenchmarks(int argc, char** argv, const std::function<void(bool shortRun)>& registerAll) {
  std::vector<char*> args;
  bool shortRun = false;
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--short")
      shortRun = true;
    else
      args.push_back(argv[i]);
  }
  registerAll(shortRun);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
