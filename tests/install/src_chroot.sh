#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the README's two commands as a new user would, in a clean root of the
# given Debian release: a fresh clone runs `bash scripts/test.sh`, then
# `bash scripts/run.sh` starts the calendar under Xvfb and its music must be
# heard (through SDL's disk audio driver) before a key closes it. Last, the
# clone's build makes the Debian package, written beside the root for
# deb_chroot.sh to install into a root of its own.
#
#   tests/install/src_chroot.sh <bookworm|trixie> [repository] [root dir]
#
# Needs root, debootstrap, git, Xvfb, xdotool and sox on the host. The
# repository defaults to the one holding this script; the root (by default
# /tmp/zorelan-src-<release>) is made with debootstrap from the first Debian
# mirror in this machine's apt sources unless it already exists, and the clone
# goes to <root dir>/src. Both are left in place, unmounted.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/chroot_common.sh"

[ $# -ge 1 ] || { sed -n 's/^#   //p' "$0" >&2; exit 2; }
release=$1
check_release "$release"
repository=$(readlink -f "${2:-$here/../..}")
root=$(readlink -f "${3:-/tmp/zorelan-src-$release}")
music=/tmp/zorelan-music.raw

make_root "$release" "$root"
[ -d "$root/src" ] || git clone -q "$repository" "$root/src"
mount_system "$root"
in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        TERM=dumb "$@"
}

in_root /bin/bash -c "cd /src && bash scripts/test.sh"

start_xvfb
rm -f "$root$music"
timeout 300 chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/root DISPLAY="$display" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$music" /bin/bash -c "cd /src && exec bash scripts/run.sh" &
app=$!
window=$(program_window)
[ -n "$window" ] || { echo "no window appeared" >&2; kill "$app"; exit 1; }
level=$(music_level "$root$music" 5)
echo "music level: $level of 32767 in the first $(( $(stat -c %s "$root$music") / music_bytes_per_second )) s"
DISPLAY="$display" xdotool key q
status=0
wait "$app" || status=$?
echo "exit status: $status"
[ "$level" -gt "$loud_level" ] || { echo "the music is silent" >&2; exit 1; }
[ "$status" -eq 0 ] || exit "$status"

in_root /bin/bash -c "cd /src && cmake --build build --target package"
deb=$(ls "$root"/src/build/zorelan_*.deb)
cp "$deb" "$root-$(basename "$deb")"
echo "package: $root-$(basename "$deb")"
echo "PASS: the two commands on $release"
