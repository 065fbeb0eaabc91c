#!/usr/bin/env bash
# Installs what building and testing Trinoke on Linux needs, when missing:
# the mingw-w64 cross compilers, Wine, Xvfb, the Japanese fonts, the
# ja_JP.UTF-8 locale (Wine takes its code page from it), GoogleTest's
# sources, the style checks' clang-format and clang-tidy, and the Unicode
# Character Database (unicode-data), whose conformance tests the core's
# tests run. Uses sudo only
# when not root.
set -euo pipefail

need=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

have_cmd cmake || need+=(cmake)
have_cmd g++ || need+=(g++)
have_cmd clang++ || need+=(clang)
have_cmd clang-format || have_cmd clang-format-14 || need+=(clang-format)
have_cmd clang-tidy || have_cmd clang-tidy-14 || need+=(clang-tidy)
have_pkg libclang-rt-14-dev || have_pkg libclang-rt-dev || need+=(libclang-rt-14-dev)
have_cmd make || need+=(make)
have_cmd python3 || need+=(python3)
have_cmd x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64)
have_cmd wine || need+=(wine)
[ -x /usr/lib/wine/wine64 ] || have_cmd wine64 || need+=(wine64)
have_cmd Xvfb || need+=(xvfb)
have_pkg fonts-ipafont-gothic || need+=(fonts-ipafont-gothic)
have_pkg fonts-wine || need+=(fonts-wine)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
have_pkg libbenchmark-dev || need+=(libbenchmark-dev)
have_pkg locales || need+=(locales)
have_pkg unicode-data || need+=(unicode-data)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  echo "Generating the ja_JP.UTF-8 locale"
  as_root sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
