#!/usr/bin/env bash
# Runs the benchmarks and prints their figures, each against its baseline
# measured in the same run (interleaved, medians of several repetitions).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/ensure-tools.sh"
"$root/scripts/configure-preset.sh" native
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)" --target diary_text_bench line_breaking_bench

echo "== Reading a day file: the reader against a memchr scan plus a memcpy"
"$root/build/native/bench/diary_text_bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$root/build/native/diary_text_bench.json" 2>/dev/null
python3 "$root/scripts/bench_table.py" "$root/build/native/diary_text_bench.json"

echo
echo "== Laying out display lines: a whole text row by row, in a 528-pixel box"
"$root/build/native/bench/line_breaking_bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "^Benchmark|_median"

# The Windows benchmarks: the real main window in-process and the real exe,
# under Wine in a prefix of their own, on a private screen.
"$root/scripts/configure-preset.sh" windows
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)" \
  --target refresh_bench refresh_bench_system_edit huge_text_bench huge_text_bench_system_edit largest_days_bench \
  scroll_bench scroll_bench_system_edit uia_range_bench startup_launcher minimal_window Zandrek
export TRINOKE_ROOT="$root"
export WINEPREFIX="$root/build/bench-wineprefix"
source "$root/scripts/wine-env.sh"
unset DISPLAY
trinoke_start_display
trap trinoke_stop_display EXIT
echo
echo "Preparing a fresh Wine prefix in $WINEPREFIX"
trinoke_new_wineprefix
win="$root/build/windows"
echo
"$root/scripts/wine-run.sh" "$win/bench/refresh_bench.exe"
echo
"$root/scripts/wine-run.sh" "$win/bench/refresh_bench_system_edit.exe"
echo
"$root/scripts/wine-run.sh" "$win/bench/scroll_bench.exe"
echo
"$root/scripts/wine-run.sh" "$win/bench/huge_text_bench.exe"
"$root/scripts/wine-run.sh" "$win/bench/huge_text_bench_system_edit.exe"
echo
"$root/scripts/wine-run.sh" "$win/bench/largest_days_bench.exe"
echo
"$root/scripts/wine-run.sh" "$win/bench/uia_range_bench.exe"
echo
"$root/scripts/wine-run.sh" "$win/bench/startup_launcher.exe" "$win/bench/minimal_window.exe" "$win/app/Zandrek.exe"
