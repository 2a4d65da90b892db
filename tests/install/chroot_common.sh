# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What deb_chroot.sh and src_chroot.sh share: a fresh Debian root of a given
# release, the system folders mounted into it while it is used, an X server of
# our own on the host, and the level of the music the program plays through
# SDL's disk audio driver. Sourced, not run.

# The releases these checks know; debootstrap takes the name.
check_release() {
    case "$1" in
        bookworm | trixie) ;;
        *) echo "release must be bookworm or trixie, not '$1'" >&2; exit 2 ;;
    esac
}

# The first http(s) URI of a Debian main archive in this machine's apt
# sources, in one-line or deb822 form; it serves every release.
debian_mirror() {
    { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } |
        sed -n -e 's/^deb \(\[[^]]*\] \)\{0,1\}\(https\{0,1\}:[^ ]*\/debian\/\{0,1\}\) .*/\2/p' \
               -e 's/^URIs: *\(https\{0,1\}:[^ ]*\/debian\/\{0,1\}\)$/\1/p' | head -n 1
}

# Makes a minimal root of the release unless one is there already.
make_root() {
    local release=$1 root=$2 url
    [ -x "$root/bin/sh" ] && return
    url=$(debian_mirror)
    [ -n "$url" ] || { echo "no Debian mirror in the apt sources" >&2; exit 1; }
    debootstrap --variant=minbase "$release" "$root" "$url"
}

# The processes running inside the root, by id.
processes_in() {
    local process
    for process in /proc/[0-9]*; do
        case "$(readlink "$process/root" 2>/dev/null)" in
            "$1" | "$1"/*) echo "${process#/proc/}" ;;
        esac
    done
}

# /proc, /sys and /dev (with its pts and shm) inside the root, unmounted again
# by cleanup, which also ends the X server. A session bus that the program's
# start autolaunched outlives it by a moment; whatever is still running in the
# root after ten seconds is ended, so that nothing stays mounted.
mounted=()
xvfb=""
cleanup() {
    local i left
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; } || true
    for _ in $(seq 10); do
        left=$(processes_in "$system_root")
        [ -n "$left" ] || break
        sleep 1
    done
    if [ -n "$left" ]; then
        echo "ending what still runs in the root: $left" >&2
        # shellcheck disable=SC2086 # one id a word
        kill $left 2>/dev/null || true
        sleep 1
    fi
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || true; done
    mounted=()
}
mount_system() {
    local root=$1
    system_root=$root
    trap cleanup EXIT
    trap 'exit 130' INT TERM
    mount -t proc proc "$root/proc" && mounted+=("$root/proc")
    mount -t sysfs sysfs "$root/sys" && mounted+=("$root/sys")
    mount --bind /dev "$root/dev" && mounted+=("$root/dev")
    mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
    mount --bind /dev/shm "$root/dev/shm" && mounted+=("$root/dev/shm")
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

# Starts Xvfb on the host at a display it picks itself, so that it cannot
# collide with one running beside it; sets $display. Programs in the root
# reach it through its abstract socket.
start_xvfb() {
    local answer
    answer=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$answer" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
        [ -s "$answer" ] && break
        sleep 0.2
    done
    display=":$(head -n 1 "$answer")"
    rm -f "$answer"
    [ "$display" != ":" ] || { echo "Xvfb did not start" >&2; exit 1; }
}

# The first visible window of the program on $display, waiting up to a minute.
program_window() {
    local window=""
    for _ in $(seq 60); do
        window=$(DISPLAY="$display" xdotool search --onlyvisible --class zorelan 2>/dev/null | head -n 1) || true
        [ -z "$window" ] || break
        sleep 1
    done
    echo "$window"
}

# SDL's disk driver writes what would be heard, at about the pace of playing:
# 22050 Hz (the rate of the shipped tune, in which the output opens), two
# channels of 16-bit little-endian samples.
music_bytes_per_second=$((22050 * 2 * 2))

# Waits until the recording holds $2 seconds of sound (a minute at most), then
# prints its RMS level on the scale of 32767; the mixer writes exact zeros
# when nothing plays.
music_level() {
    local file=$1 seconds=$2 size=0 amplitude
    for _ in $(seq 60); do
        size=$(stat -c %s "$file" 2>/dev/null || echo 0)
        [ "$size" -lt $((seconds * music_bytes_per_second)) ] || break
        sleep 1
    done
    amplitude=$(sox -t raw -r 44100 -e signed-integer -b 16 -c 2 -L "$file" -n stat 2>&1 |
        sed -n 's/^RMS *amplitude: *//p')
    awk -v a="${amplitude:-0}" 'BEGIN { printf "%.0f\n", a * 32767 }'
}

# Of 32767: the tune's quietest bars lie far above this.
loud_level=200
