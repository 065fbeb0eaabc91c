#!/usr/bin/env bash
# Builds everything and runs every test: the portable core natively (also
# under AddressSanitizer and UBSan, with its fuzz targets), and the Windows
# layer, the main window and the real exe under Wine, twice: under this
# machine's Wine and under Debian 13's Wine 10, in a Debian 13 root kept in
# build/debian13. One CTest run covers every build and both Wines, so its
# summary line counts every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
# What the native builds and the screens need now; the Windows side (the
# cross compilers and Wine) is installed beside the native builds below.
"$root/scripts/ensure-tools.sh" --first

jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$root/build"

# Fresh, private Wine prefixes for this run, each Wine on a screen of its own.
export TRINOKE_ROOT="$root"
export WINEPREFIX="$root/build/windows/wineprefix"
export TRINOKE_WINE10_PREFIX="$root/build/windows/wineprefix-wine10"
source "$root/scripts/wine-env.sh"
stop() {
  "$root/scripts/debian13-run.sh" wineserver -k >/dev/null 2>&1 || true
  trinoke_stop_display
  # A build that fails leaves none of the work beside it running behind it.
  wait
  echo "scripts/test.sh: $SECONDS s in all on $jobs processors"
}
trap stop EXIT
trinoke_start_display
export TRINOKE_WINE10_DISPLAY=$DISPLAY
trinoke_start_display
# The Windows side's tools, then the first Wine's fresh prefix and the
# Windows build's configuring, run while the native builds compile: on a
# machine without them, installing is mostly one processor unpacking (about
# 2 minutes on 2 processors), and making a prefix waits on Wine's services
# more than it uses the processors (about a minute, half idle). The second
# platform, Debian 13 and its Wine 10, runs in a root made once from this
# machine's Debian mirror and made again only when its recipe changed;
# making it waits on the network and the disk, and its prefix is made once
# it is there.
echo "Preparing fresh Wine prefixes in $WINEPREFIX and $TRINOKE_WINE10_PREFIX"
{
  "$root/scripts/ensure-tools.sh" --rest
  trinoke_new_wineprefix &
  first_prefix=$!
  "$root/scripts/configure-preset.sh" windows
  wait $first_prefix
} &
windows_side=$!
{
  "$root/scripts/debian13-root.sh" "$root/build/debian13" &&
    "$root/scripts/debian13-run.sh" bash -c 'source scripts/wine-env.sh && trinoke_new_wineprefix'
} &
second_platform=$!
# The two native builds are configured side by side (each configuring is
# mostly one process waiting on its checks), then built one after the other.
configuring=()
for preset in native sanitize; do
  "$root/scripts/configure-preset.sh" "$preset" &
  configuring+=($!)
done
for pid in "${configuring[@]}"; do wait "$pid"; done
cmake --build --preset native -j "$jobs"
cmake --build --preset sanitize -j "$jobs"
wait $windows_side
# The second compiler: the program built with clang, warnings as errors. No
# test runs its build, so it is made at a low priority with what the other
# build and the tests leave of the processors; the run fails when it fails.
{
  "$root/scripts/configure-preset.sh" windows-clang &&
    nice -n 10 cmake --build --preset windows-clang -j "$jobs"
} >"$root/build/windows-clang.log" 2>&1 &
clang_build=$!
cmake --build --preset windows -j "$jobs"

wait $second_platform
echo "scripts/test.sh: built in $SECONDS s on $jobs processors (the clang build goes on beside the tests)"

# Every test of the Windows build labelled "wine" once more, under Wine 10.
mkdir -p "$root/build/wine10"
ctest --test-dir "$root/build/windows" --show-only=json-v1 >"$root/build/wine10/tests.json"
python3 "$root/scripts/wine10_tests.py" "$root/build/wine10/tests.json" "$root/build/wine10"

mkdir -p "$root/build/all"
cat >"$root/build/all/CTestTestfile.cmake" <<CTEST
subdirs("$root/build/native")
subdirs("$root/build/sanitize")
subdirs("$root/build/windows")
subdirs("$root/build/wine10")
CTEST
status=0
ctest --test-dir "$root/build/all" --output-on-failure -j "$jobs" "$@" || status=$?
if ! wait $clang_build; then
  tail -n 40 "$root/build/windows-clang.log"
  echo "scripts/test.sh: the clang build of the program failed (build/windows-clang.log)"
  status=1
fi
exit $status
