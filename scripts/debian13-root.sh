#!/usr/bin/env bash
# Makes the Debian 13 (trixie) root the Windows tests also run in, under the
# Wine Debian 13 ships: a minimal system from the machine's own Debian mirror
# with Wine, the Japanese fonts and locale, and what the package and
# reproducibility checks build with. Kept between runs; made again only when
# missing or when this recipe changed. Needs root (sudo when not root).
# usage: debian13-root.sh ROOT
set -euo pipefail
root=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
suite=trixie
packages=(wine wine64 fonts-ipafont-gothic fonts-wine locales python3 cmake make git ca-certificates
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64)
recipe=$(cat "$here/debian13-root.sh" | sha256sum | cut -d' ' -f1)

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

if [ "$(cat "$root/.trinoke-recipe" 2>/dev/null)" = "$recipe" ]; then exit 0; fi

# The machine's own Debian mirror (deb822 or one-line sources), or Debian's.
mirror=${TRINOKE_DEBIAN_MIRROR:-}
if [ -z "$mirror" ]; then
  mirror=$(grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources | awk '{print $2}' | grep -v -- '-security' | head -1 || true)
fi
if [ -z "$mirror" ]; then
  mirror=$(grep -hs '^deb ' /etc/apt/sources.list | awk '{print $2}' | grep -v -- '-security' | head -1 || true)
fi
mirror=${mirror:-http://deb.debian.org/debian}

command -v debootstrap >/dev/null 2>&1 || {
  echo "Installing: debootstrap"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null ||
    { echo "could not install debootstrap: no Debian 13 root for the second Wine" >&2; exit 1; }
}

echo "Making the Debian 13 root in $root from $mirror (once; kept between runs)"
fresh="$root.new"
as_root rm -rf "$fresh" "$root"
mkdir -p "$(dirname "$root")"
log="$root.log"
# debootstrap mounts /proc in the new root: in a mount namespace of its own,
# as every run inside the root, no mount outlives it.
as_root unshare --mount --propagation private debootstrap --variant=minbase --components=main "$suite" "$fresh" "$mirror" >"$log" 2>&1 ||
  { tail -20 "$log" >&2; echo "debootstrap of $suite from $mirror failed (log: $log)" >&2; exit 1; }
echo 'ja_JP.UTF-8 UTF-8' | as_root tee "$fresh/etc/locale.gen" >/dev/null
# apt inside the root, in a mount namespace of its own: the mounts end with it.
as_root unshare --mount --propagation private bash -c '
  set -e
  fresh=$1; shift
  mount --rbind /dev "$fresh/dev"
  mount --bind /proc "$fresh/proc"
  cp /etc/resolv.conf "$fresh/etc/resolv.conf" 2>/dev/null || true
  chroot "$fresh" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "$@"
  chroot "$fresh" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin locale-gen
  chroot "$fresh" apt-get clean
' bash "$fresh" "${packages[@]}" >>"$log" 2>&1 ||
  { tail -20 "$log" >&2; echo "could not install in the Debian 13 root: ${packages[*]} (log: $log)" >&2; exit 1; }
echo "$recipe" | as_root tee "$fresh/.trinoke-recipe" >/dev/null
as_root mv "$fresh" "$root"
# Wine needs the root's /proc: asked through the runner, which mounts it.
echo "Debian 13 root ready: $(TRINOKE_DEBIAN13_ROOT=$root "$here/debian13-run.sh" wine --version 2>/dev/null)"
