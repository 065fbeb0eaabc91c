# Sourced: the environment every Wine run of Trinoke shares. Japanese locale
# (code page 932), no debug noise, no Mono or Gecko installers.
: "${TRINOKE_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
export WINEPREFIX="${WINEPREFIX:-$TRINOKE_ROOT/build/windows/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=ja_JP.UTF-8
export WINEARCH=win64
unset LANGUAGE

# Makes a fresh prefix: a virtual desktop, so windows get Wine's own frame
# and focus rules, and the fixed screen size the placement tests expect.
trinoke_new_wineprefix() {
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  wineboot -i >"$WINEPREFIX.boot.log" 2>&1 </dev/null
  wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >>"$WINEPREFIX.boot.log" 2>&1 </dev/null
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >>"$WINEPREFIX.boot.log" 2>&1 </dev/null
  trinoke_link_fonts
  wineserver -w
}

# The fonts behind the Japanese ones, as Windows links its fonts: a
# character the box's font lacks (emoji, symbols) is drawn from the first
# linked font that has it; the text view's own fallback (its glyph path)
# finds BabelStone Han by its face for the kanji beyond the Basic
# Multilingual Plane. Both come from scripts/ensure-tools.sh.
trinoke_link_fonts() {
  local fonts="$TRINOKE_ROOT/build/fonts" face
  [ -f "$fonts/BabelStoneHan.ttf" ] && cp "$fonts/BabelStoneHan.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
  [ -f "$fonts/Symbola_hint.ttf" ] || return 0
  cp "$fonts/Symbola_hint.ttf" "$WINEPREFIX/drive_c/windows/Fonts/"
  for face in 'ＭＳ Ｐゴシック' 'ＭＳ ゴシック' 'MS PGothic' 'MS Gothic' 'IPAPGothic' 'IPAGothic'; do
    wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
      /t REG_MULTI_SZ /d 'Symbola_hint.ttf,Symbola' /f >>"$WINEPREFIX.boot.log" 2>&1 </dev/null
  done
}

# Starts a private Xvfb screen and exports DISPLAY for it. The display is
# proven the run's own: Xvfb picks a number no X server of this host holds
# (its sockets are abstract, shared across containers and chroots, so a
# lock file in this /tmp proves nothing) and writes it down only once it
# listens there, and the server we started is still alive after that.
# trinoke_stop_display ends every screen started.
TRINOKE_XVFB_PIDS=()
trinoke_start_display() {
  local pipe display= pid
  pipe=$(mktemp -u "${TMPDIR:-/tmp}/trinoke-displayfd.XXXXXX")
  mkfifo "$pipe"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$pipe" >/dev/null 2>&1 </dev/null &
  pid=$!
  read -r -t 30 display <"$pipe" || true
  rm -f "$pipe"
  if [ -z "$display" ] || ! kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    echo "Xvfb did not start a display of its own" >&2
    return 1
  fi
  TRINOKE_XVFB_PIDS+=("$pid")
  export DISPLAY=":$display"
}

trinoke_stop_display() {
  wineserver -k >/dev/null 2>&1 || true
  local pid
  for pid in "${TRINOKE_XVFB_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  TRINOKE_XVFB_PIDS=()
}
