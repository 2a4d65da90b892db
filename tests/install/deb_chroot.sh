#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package into a clean Debian 12 root and starts it there
# from its desktop entry under Xvfb, then closes it with a key.
#
#   tests/install/deb_chroot.sh <zorelan_*.deb> [root dir] [display]
#
# Needs root, debootstrap, Xvfb, xdotool, xwd and ImageMagick on the host. The
# root is made with debootstrap from the first Debian mirror in this machine's
# apt sources unless it already exists; it is left in place, unmounted.
# The screenshot is written to <root dir>.png.
set -eu

deb=$(readlink -f "$1")
root=${2:-/tmp/deb-root}
display=${3:-:93}
shot="$root.png"

mirror() {
    # The first http(s) URI of a Debian main archive, in one-line or deb822 form.
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
        sed -n -e 's/^deb \(\[[^]]*\] \)\{0,1\}\(https\{0,1\}:[^ ]*\) bookworm .*/\2/p' \
               -e 's/^URIs: *\(https\{0,1\}:[^ ]*\/debian\)$/\1/p' | head -n 1
}

if [ ! -x "$root/bin/sh" ]; then
    url=$(mirror)
    [ -n "$url" ] || { echo "no Debian mirror in the apt sources" >&2; exit 1; }
    debootstrap --variant=minbase bookworm "$root" "$url"
fi

mounted=""
xvfb=""
cleanup() {
    for m in $mounted; do umount "$m" || true; done
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

mount -t proc proc "$root/proc" && mounted="$root/proc $mounted"
mount --bind /dev/pts "$root/dev/pts" && mounted="$root/dev/pts $mounted"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/root/"
chroot "$root" /bin/sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q /root/$(basename "$deb") desktop-file-utils appstream"

chroot "$root" desktop-file-validate /usr/share/applications/ru.zorelan.Zorelan.desktop
chroot "$root" appstreamcli validate --no-net /usr/share/metainfo/ru.zorelan.Zorelan.metainfo.xml

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 2
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" && mounted="$root/tmp/.X11-unix $mounted"
mkdir -p "$root/run/user/0"
chmod 0700 "$root/run/user/0"

command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/ru.zorelan.Zorelan.desktop")
timeout 120 chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/root \
    DISPLAY="$display" XDG_RUNTIME_DIR=/run/user/0 SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 \
    /bin/sh -c "exec $command" &
app=$!

window=""
for _ in 1 2 3 4 5 6 7 8 9 10; do
    sleep 1
    window=$(DISPLAY="$display" xdotool search --onlyvisible --class zorelan 2>/dev/null | head -n 1) || true
    [ -z "$window" ] || break
done
[ -n "$window" ] || { echo "no window appeared" >&2; kill "$app"; exit 1; }
sleep 2
DISPLAY="$display" xdotool getwindowgeometry "$window"
geometry=$(DISPLAY="$display" xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
xwd -root -display "$display" | convert xwd:- "$shot"
echo "screenshot: $shot"

DISPLAY="$display" xdotool key q
status=0
wait "$app" || status=$?
echo "exit status: $status"
[ "$geometry" = 1024x768 ] || { echo "window does not cover the screen" >&2; exit 1; }
exit "$status"
