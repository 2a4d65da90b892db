#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Зорелан needs (only those missing), then
# configures and builds it in build/. Safe to run again.
#   scripts/setup.sh            what the program needs
#   scripts/setup.sh --tests    also what the test suite needs
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ZORELAN_BUILD_DIR:-$root/build}

# The build's packages, then those the program uses at run time that the
# linker does not see, listed once for this and the Debian package's
# dependencies. Installs here skip recommended packages, so nothing the
# program needs may come only as another package's recommendation.
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libsdl2-mixer-dev
          libfluidsynth-dev libjpeg-dev libxcb-sync-dev libwayland-dev libfontconfig-dev
          wayland-protocols plasma-wayland-protocols)
mapfile -t runtime < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' -e 's/[[:space:]]//g' "$root/packaging/runtime-packages.txt")
packages+=("${runtime[@]}")
if [[ ${1:-} == --tests ]]; then
    packages+=(xvfb xserver-xephyr xauth xdotool x11-apps x11-xserver-utils imagemagick faketime sox
               python3 python3-pyatspi at-spi2-core dbus dbus-x11
               desktop-file-utils appstream python3-debian dpkg-dev file poppler-utils
               xscreensaver python3-xlib libxml2-utils x11-utils
               # the idle calendar's tests: a session manager of their own, D-Bus calls
               python3-dbus python3-gi libglib2.0-bin
               # the iCalendar file is read by a parser and a calendar client
               python3-icalendar khal
               # the desktops the calendar is tried on: X window managers with a
               # panel, Wayland compositors, and sway's screenshot and typing tools
               xfwm4 xfce4-panel mutter kwin-x11 openbox tint2 sway grim wtype)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    if [[ $(id -u) -eq 0 ]]; then
        as_root=()
    elif command -v sudo >/dev/null; then
        as_root=(sudo)
    else
        echo "These Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
        exit 1
    fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build"
