#!/usr/bin/env bash
# Installs what building and testing Trinoke on Linux needs, when missing:
# CMake and Ninja, the mingw-w64 cross compilers, Wine, Xvfb, the Japanese
# fonts, the ja_JP.UTF-8 locale (Wine takes its code page from it), GoogleTest's
# sources, the style checks' clang-format and clang-tidy, and the Unicode
# Character Database (unicode-data), whose conformance tests the core's
# tests run. The package names are those of both Debian 12 and Debian 13.
# Uses sudo only when not root. Says which packages it could not install,
# and fails then.
#
# usage: ensure-tools.sh [--first | --rest]
# With --first, only what the native builds and the screens need (and the
# fonts and locale); with --rest, the Windows side: the cross compilers and
# Wine, most of what a fresh machine downloads and unpacks. scripts/test.sh
# installs the rest while the native builds compile. No argument: both.
set -euo pipefail

part=${1:-all}
case $part in
  --first) part=first ;;
  --rest) part=rest ;;
  all) ;;
  *) echo "usage: $0 [--first | --rest]" >&2; exit 2 ;;
esac

# The native builds, the style checks, the screens and the second root.
first=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
# A tool under its plain name or any version suffix (clang-format-19).
have_versioned_cmd() {
  have_cmd "$1" && return 0
  local dir
  local IFS=:
  for dir in $PATH; do
    compgen -G "$dir/$1-[0-9]*" >/dev/null && return 0
  done
  return 1
}

have_cmd cmake || first+=(cmake)
have_cmd ninja || first+=(ninja-build)
have_cmd g++ || first+=(g++)
have_cmd clang++ || first+=(clang)
have_versioned_cmd clang-format || first+=(clang-format)
have_versioned_cmd clang-tidy || first+=(clang-tidy)
# The sanitizers' and libFuzzer's runtime of the default clang.
have_pkg libclang-rt-dev || first+=(libclang-rt-dev)
have_cmd make || first+=(make)
have_cmd python3 || first+=(python3)
have_cmd git || first+=(git)
have_cmd Xvfb || first+=(xvfb)
[ -f /usr/src/googletest/CMakeLists.txt ] || first+=(googletest)
have_pkg libbenchmark-dev || first+=(libbenchmark-dev)
have_pkg locales || first+=(locales)
# The second Wine's Debian 13 root (scripts/debian13-root.sh).
have_cmd debootstrap || first+=(debootstrap)
have_cmd unshare || first+=(util-linux)
have_pkg unicode-data || first+=(unicode-data)

# The Windows side.
rest=()
have_cmd x86_64-w64-mingw32-g++-posix || rest+=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64)
have_cmd wine || rest+=(wine)
[ -x /usr/lib/wine/wine64 ] || have_cmd wine64 || rest+=(wine64)
have_pkg fonts-ipafont-gothic || rest+=(fonts-ipafont-gothic)
have_pkg fonts-wine || rest+=(fonts-wine)

case $part in
  first) need=("${first[@]}") ;;
  rest) need=("${rest[@]}") ;;
  all) need=("${first[@]}" "${rest[@]}") ;;
esac

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
install_packages() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >/dev/null 2>&1
}

if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  # The Windows side comes after the first part, which read the package
  # lists a minute before: it reads them again only when its install fails.
  if [ "$part" = rest ] && install_packages "${need[@]}"; then
    exit 0
  fi
  as_root apt-get update -qq || echo "apt-get update failed: installing from the package lists at hand" >&2
  if ! install_packages "${need[@]}"; then
    # One at a time, to name the ones that cannot be had.
    missing=()
    for package in "${need[@]}"; do
      install_packages "$package" || missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
      . /etc/os-release 2>/dev/null || true
      echo "Could not install: ${missing[*]} (on ${PRETTY_NAME:-this system}; apt-get install them by hand, or their" \
        "equivalents)" >&2
      exit 1
    fi
  fi
fi

[ "$part" = rest ] && exit 0

if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  echo "Generating the ja_JP.UTF-8 locale"
  as_root sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null || { echo "Could not generate the ja_JP.UTF-8 locale (locale-gen failed)" >&2; exit 1; }
fi

# The characters of Unicode days that the Japanese fonts lack, for the Wine
# prefixes of the tests (scripts/wine-env.sh links them behind the Japanese
# fonts): Symbola for the emoji and symbols, BabelStone Han for the kanji
# beyond the Basic Multilingual Plane (CJK Extension B: 𠮷, 𩸽; an 11 MB
# package, the smallest of Debian's fonts that have them). Each is taken
# from its Debian package without installing it, so the fonts of the rest
# of the machine, and which font Wine picks for the Japanese faces, stay as
# they are. Both Debian 12 and Debian 13 have both packages.
fonts="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/fonts"
font_download=
take_font_package() {
  (cd "$font_download" && apt-get download -qq "$1" >/dev/null 2>&1) &&
    dpkg-deb -x "$font_download/$1"_*.deb "$font_download/root"
}
fetch_font() {  # package, font file
  [ -f "$fonts/$2" ] && return 0
  echo "Fetching the $2 font for the Wine prefixes"
  mkdir -p "$fonts"
  font_download=$(mktemp -d)
  chmod 777 "$font_download"
  # A machine that had every tool may have no package lists yet.
  if take_font_package "$1" || { as_root apt-get update -qq >/dev/null 2>&1 && take_font_package "$1"; }; then
    find "$font_download/root" -name "$2" -exec cp {} "$fonts/" \;
  fi
  rm -rf "$font_download"
  [ -f "$fonts/$2" ] || { echo "Could not fetch $1 (apt-get download $1)" >&2; exit 1; }
}
fetch_font fonts-symbola Symbola_hint.ttf
fetch_font fonts-babelstone-han BabelStoneHan.ttf
