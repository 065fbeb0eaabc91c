#!/usr/bin/env bash
# Builds everything and runs every test: the portable core natively (also
# under AddressSanitizer and UBSan, with its fuzz targets), and the Windows
# layer, the main window and the real exe under Wine. One CTest run covers
# every build, so its summary line counts every test.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/ensure-tools.sh"

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
# The second compiler: the program built with clang, warnings as errors.
cmake --preset windows-clang >/dev/null
cmake --build --preset windows-clang -j "$jobs"

# A fresh, private Wine prefix for this run.
export TRINOKE_ROOT="$root"
export WINEPREFIX="$root/build/windows/wineprefix"
source "$root/scripts/wine-env.sh"
trinoke_start_display
trap trinoke_stop_display EXIT
echo "Preparing a fresh Wine prefix in $WINEPREFIX"
trinoke_new_wineprefix

mkdir -p "$root/build/all"
cat >"$root/build/all/CTestTestfile.cmake" <<CTEST
subdirs("$root/build/native")
subdirs("$root/build/sanitize")
subdirs("$root/build/windows")
CTEST
ctest --test-dir "$root/build/all" --output-on-failure -j "$jobs" "$@"
