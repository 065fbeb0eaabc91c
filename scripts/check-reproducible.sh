#!/usr/bin/env bash
# Two builds of the checked-out commit, in two folders of different names and
# depths, give byte-identical Zandrek.exe and release zip, and the zip's
# SHA-256 file names the zip's hash. Given the folder of a build made with
# the same toolchain and build type (the test run's own), that build is one
# of the two, and only one more is made: the builds are most of the check's
# time on a small machine.
# usage: check-reproducible.sh TOOLCHAIN_FILE BUILD_TYPE [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Beside the second Wine: two builds with Debian 13's tools, in its root (the
# run's own build is made with this machine's).
if [ "${TRINOKE_WINE:-}" = 10 ]; then
  exec env -u TRINOKE_WINE "$root/scripts/debian13-run.sh" "$root/scripts/check-reproducible.sh" "$1" "$2"
fi
toolchain=$1
build_type=$2
own_build=${3:-}
# Outside a git checkout there is no commit to build twice; in CI there
# always is one, so git that cannot read it is a fault of the set-up (such as
# a checkout git calls of dubious ownership), not a reason to skip.
if ! git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$root" rev-parse --git-dir || true
  if [ "${CI:-}" = true ]; then
    echo "git cannot read the commit of $root: nothing to build twice, and CI always has one"
    exit 1
  fi
  echo "not a git checkout: nothing to build twice"
  exit 77
fi
epoch=$(git -C "$root" log -1 --format=%ct)
work=$(mktemp -d "${TMPDIR:-/tmp}/trinoke-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The two builds run side by side, each on half the processors.
jobs=$((($(nproc 2>/dev/null || echo 2) + 1) / 2))

# The clean build is made with the generator of the build it is compared
# with (the presets' Ninja); two clean builds, with CMake's default.
generator=()
if [ -n "$own_build" ]; then
  generator=(-G "$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$own_build/CMakeCache.txt")")
fi

build() {
  local source=$1 build=$2
  mkdir -p "$source"
  # The committed files as they stand in the work tree, without the history.
  (cd "$root" && git ls-files -z | tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$source"
  cmake -S "$source" -B "$build" "${generator[@]}" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE="$build_type" \
    -DTRINOKE_BUILD_TESTS=OFF -DTRINOKE_WARNINGS_AS_ERRORS=ON >"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
  nice -n 10 cmake --build "$build" -j "$jobs" --target Zandrek >>"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
  (cd "$build" && SOURCE_DATE_EPOCH=$epoch cpack -G ZIP >>"$build.log" 2>&1) || { cat "$build.log"; exit 1; }
}

if [ -n "$own_build" ]; then
  jobs=$(nproc 2>/dev/null || echo 2)
  build "$work/two/deeper/trinoke" "$work/two/deeper/out"
  (cd "$own_build" && SOURCE_DATE_EPOCH=$epoch cpack -G ZIP >"$work/own-cpack.log" 2>&1) || { cat "$work/own-cpack.log"; exit 1; }
  one=$own_build
else
  build "$work/one/src" "$work/one/build" &
  first=$!
  build "$work/two/deeper/trinoke" "$work/two/deeper/out" &
  second=$!
  wait $first
  wait $second
  one=$work/one/build
fi

status=0
compare() {
  if cmp "$one/$1" "$work/two/deeper/out/$1"; then
    echo "same bytes: $1"
  else
    echo "the two builds differ in $1"
    status=1
  fi
}
compare app/Zandrek.exe
zip=$(cd "$one" && ls release/Trinoke-*-win64.zip)
compare "$zip"
checksum=$(ls "$one"/release/*.sha256)
(cd "$(dirname "$checksum")" && sha256sum -c "$(basename "$checksum")") || status=1
compare "release/$(basename "$checksum")"
exit $status
