#!/usr/bin/env bash
# Runs the benchmarks and prints their figures, each against its baseline
# measured in the same run (interleaved, medians of several repetitions).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/ensure-tools.sh"
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)" --target diary_text_bench

echo "== Reading a day file: the reader against a memchr scan plus a memcpy"
"$root/build/native/bench/diary_text_bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$root/build/native/diary_text_bench.json" 2>/dev/null
python3 "$root/scripts/bench_table.py" "$root/build/native/diary_text_bench.json"
