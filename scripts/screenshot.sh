#!/usr/bin/env bash
# Makes the README's picture: the program on the demo diary, in a Wine
# desktop under Xvfb so the window frame shows, cut to the window.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
env -u DISPLAY "$root/scripts/run.sh"
# The desktop is one colour around the window: trimming it leaves the window.
convert "$root/build/demo/screenshot.png" -crop 1024x768+0+0 +repage -trim +repage "$root/docs/screenshot.png"
echo "Wrote $root/docs/screenshot.png"
