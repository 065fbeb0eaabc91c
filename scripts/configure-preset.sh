#!/usr/bin/env bash
# Configures the build folder of a CMake preset (CMakePresets.json). The
# presets build with Ninja; a folder that an older checkout configured with
# another generator is configured afresh, as CMake cannot switch a folder's
# generator (its objects are built again; the rest of the folder, such as
# the Wine prefixes of the tests, stays).
# usage: configure-preset.sh PRESET
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
folder=$root/build/$1
if [ -f "$folder/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$folder/CMakeCache.txt"; then
  rm -rf "$folder/CMakeCache.txt" "$folder/CMakeFiles"
fi
cd "$root"
cmake --preset "$1" >/dev/null
