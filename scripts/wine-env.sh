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
  wineserver -w
}

# Starts an Xvfb display when none is set; trinoke_stop_display ends it.
trinoke_start_display() {
  TRINOKE_XVFB_PID=
  if [ -z "${DISPLAY:-}" ]; then
    local n
    for n in $(seq 90 140); do
      [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
      TRINOKE_XVFB_PID=$!
      export DISPLAY=":$n"
      local i
      for i in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        sleep 0.1
      done
      return 0
    done
    echo "no free X display number" >&2
    return 1
  fi
}

trinoke_stop_display() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${TRINOKE_XVFB_PID:-}" ]; then
    kill "$TRINOKE_XVFB_PID" 2>/dev/null || true
    wait "$TRINOKE_XVFB_PID" 2>/dev/null || true
  fi
}
