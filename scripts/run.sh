#!/usr/bin/env bash
# Builds Trinoke and starts it under Wine on a demo diary for the days around
# today. Without an X display it runs on a private Xvfb screen and saves a
# screenshot to build/demo/screenshot.png instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
"$root/scripts/ensure-tools.sh"

"$root/scripts/configure-preset.sh" windows
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)" --target Zandrek

demo="$root/build/demo"
rm -rf "$demo"
mkdir -p "$demo/program"
cp "$root/build/windows/app/Zandrek.exe" "$demo/program/"
wine_diary="Z:$(echo "$demo/diary" | tr / '\\\\')"
python3 "$root/scripts/make_demo_diary.py" "$demo/diary" "$demo/program" "$wine_diary"

export TRINOKE_ROOT="$root"
export WINEPREFIX="$root/build/demo-wineprefix"
source "$root/scripts/wine-env.sh"
if [ ! -d "$WINEPREFIX" ]; then
  echo "Preparing a Wine prefix in $WINEPREFIX"
  trinoke_new_wineprefix
fi

if [ -n "${DISPLAY:-}" ]; then
  echo "Starting Trinoke on the demo diary in $demo/diary"
  wine "$demo/program/Zandrek.exe" >"$demo/wine.log" 2>&1 </dev/null
  exit 0
fi

command -v import >/dev/null || { as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
  as_root apt-get install -y -qq --no-install-recommends imagemagick >/dev/null ||
    { echo "Could not install imagemagick, which takes the screenshot" >&2; exit 1; }; }
trinoke_start_display
trap trinoke_stop_display EXIT
echo "No X display: running Trinoke on a private screen ($DISPLAY)"
wine "$demo/program/Zandrek.exe" >"$demo/wine.log" 2>&1 </dev/null &
for _ in $(seq 1 200); do
  # The demo diary's own line shows once the window has drawn its text.
  if import -window root "$demo/screenshot.png" 2>/dev/null &&
     [ "$(convert "$demo/screenshot.png" -format '%k' info:)" -gt 8 ]; then
    break
  fi
  sleep 0.1
done
sleep 1
import -window root "$demo/screenshot.png"
echo "Screenshot of the window: $demo/screenshot.png"
