#!/usr/bin/env bash
# Runs a command in the Debian 13 root (scripts/debian13-root.sh) with this
# work tree at the same path, so the programs and scripts built here run with
# Debian 13's Wine and tools. Each run has a mount namespace of its own: its
# mounts end with it and none is ever left behind in the build folder. Wine
# uses the prefix and X display in TRINOKE_WINE10_PREFIX and
# TRINOKE_WINE10_DISPLAY (or those already set). Needs root (sudo when not).
# usage: debian13-run.sh COMMAND [ARGUMENT...]
set -euo pipefail
tree=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${TRINOKE_DEBIAN13_ROOT:-$tree/build/debian13}
[ -f "$root/.trinoke-recipe" ] || { echo "no Debian 13 root in $root (scripts/debian13-root.sh makes it)" >&2; exit 1; }

environment=(PATH=/usr/local/bin:/usr/bin:/bin HOME=/root LANG=C.UTF-8 "TRINOKE_ROOT=$tree")
[ -n "${TRINOKE_WINE10_PREFIX:-}" ] && environment+=("WINEPREFIX=$TRINOKE_WINE10_PREFIX")
[ -n "${TRINOKE_WINE10_DISPLAY:-}" ] && environment+=("DISPLAY=$TRINOKE_WINE10_DISPLAY")
for name in $(compgen -e); do
  case $name in
    TRINOKE_WINE10_*) ;;
    TRINOKE_* | CI | SOURCE_DATE_EPOCH | GTEST_*) environment+=("$name=${!name}") ;;
    WINEPREFIX | DISPLAY) [ -z "${TRINOKE_WINE10_PREFIX:-}${TRINOKE_WINE10_DISPLAY:-}" ] && environment+=("$name=${!name}") ;;
  esac
done
# The root's git reads the work tree when this machine's git does (in a
# container the tree's owner may be another user, trusted by safe.directory).
if git -C "$tree" rev-parse --git-dir >/dev/null 2>&1; then
  environment+=(GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory "GIT_CONFIG_VALUE_0=$tree")
fi

case $PWD in "$tree" | "$tree"/*) dir=$PWD ;; *) dir=$tree ;; esac

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
as_root unshare --mount --propagation private -- /bin/bash -c '
  set -e
  root=$1 tree=$2 dir=$3; shift 3
  mount --rbind /dev "$root/dev"
  mount --bind /proc "$root/proc"
  mkdir -p "$root$tree" "$root/tmp"
  chmod 1777 "$root/tmp"
  mount --bind "$tree" "$root$tree"
  exec chroot "$root" /bin/bash -c "cd \"\$1\" && shift && exec env -i \"\$@\"" bash "$dir" "$@"
' bash "$root" "$tree" "$dir" "${environment[@]}" "$@"
