#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package, without recommended packages, into a clean root
# of the given Debian release and starts it there from its desktop entry under
# Xvfb: the window must cover the screen and the music must be heard (through
# SDL's disk audio driver). Then a key closes it, and the desktop entry and the
# metainfo are validated by that release's own tools.
#
#   tests/install/deb_chroot.sh <bookworm|trixie> <zorelan_*.deb> [root dir]
#
# Needs root, debootstrap, Xvfb, xdotool, xwd, ImageMagick and sox on the host.
# The root (by default /tmp/zorelan-deb-<release>) is made with debootstrap
# from the first Debian mirror in this machine's apt sources unless it already
# exists; it is left in place, unmounted. The screenshot is <root dir>.png.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/chroot_common.sh"

[ $# -ge 2 ] || { sed -n 's/^#   //p' "$0" >&2; exit 2; }
release=$1
check_release "$release"
deb=$(readlink -f "$2")
root=$(readlink -f "${3:-/tmp/zorelan-deb-$release}")
shot="$root.png"
music=/tmp/zorelan-music.raw

make_root "$release" "$root"
mount_system "$root"
cp "$deb" "$root/root/"
chroot "$root" /bin/sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends /root/$(basename "$deb")"

start_xvfb
mkdir -p "$root/run/user/0"
chmod 0700 "$root/run/user/0"
rm -f "$root$music"
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/ru.zorelan.Zorelan.desktop")
timeout 120 chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/root \
    DISPLAY="$display" XDG_RUNTIME_DIR=/run/user/0 LC_ALL=C.UTF-8 \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$music" /bin/sh -c "exec $command" &
app=$!

window=$(program_window)
[ -n "$window" ] || { echo "no window appeared" >&2; kill "$app"; exit 1; }
sleep 2
DISPLAY="$display" xdotool getwindowgeometry "$window"
geometry=$(DISPLAY="$display" xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
xwd -root -display "$display" | convert xwd:- "$shot"
echo "screenshot: $shot"
level=$(music_level "$root$music" 5)
echo "music level: $level of 32767 in the first $(( $(stat -c %s "$root$music") / music_bytes_per_second )) s"

DISPLAY="$display" xdotool key q
status=0
wait "$app" || status=$?
echo "exit status: $status"
[ "$geometry" = 1024x768 ] || { echo "window does not cover the screen" >&2; exit 1; }
[ "$level" -gt "$loud_level" ] || { echo "the music is silent" >&2; exit 1; }
[ "$status" -eq 0 ] || exit "$status"

# The validators come last, so that nothing they pull in hides a dependency
# the package lacks.
chroot "$root" /bin/sh -c "DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends desktop-file-utils appstream"
chroot "$root" desktop-file-validate /usr/share/applications/ru.zorelan.Zorelan.desktop
chroot "$root" appstreamcli validate --no-net --explain /usr/share/metainfo/ru.zorelan.Zorelan.metainfo.xml
echo "PASS: the package on $release"
