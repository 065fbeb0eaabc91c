#!/usr/bin/env bash
# The release zip, unpacked into an empty folder, holds a program that starts
# and shows its window under Wine with nothing else installed.
# usage: check-package.sh BUILD_DIR EXE_TESTS
set -euo pipefail
build=$1
exe_tests=$2
here=$(dirname "${BASH_SOURCE[0]}")
# Unpacked inside the build folder, which the second Wine's root sees too.
unpacked=$(mktemp -d "$build/package-check.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
(cd "$build" && cpack -G ZIP >"$unpacked/cpack.log" 2>&1) || { cat "$unpacked/cpack.log"; exit 1; }
zip=$(ls "$build"/release/Trinoke-*-win64.zip)
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$unpacked"
exe=$(ls "$unpacked"/Trinoke-*/Zandrek.exe)
for file in README.md example/Kestova.ini; do
  [ -f "$(dirname "$exe")/$file" ] || { echo "the package lacks $file"; exit 1; }
done
export TRINOKE_EXE_UNDER_TEST="Z:$(echo "$exe" | tr / '\\\\')"
"$here/wine-run.sh" "$exe_tests" --gtest_color=no \
  --gtest_filter='StartUp.OpensOneFixedSizeWindowCentredOnTheScreen:StartUp.FirstRefreshShowsTodayAndTheTwoYearsBeforeWithNoPlaceholderLeft'
