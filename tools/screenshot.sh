#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshot: the real program on a bare 1024x768 X
# server, on a pinned date, in the Russian locale.
#   tools/screenshot.sh [BUILD_DIR] [OUTPUT.png] [DATE]
# ZORELAN_SCREEN=1280x1024 takes it on a screen of another size.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
output=$(realpath -m "${2:-$root/docs/screenshot.png}")
date=${3:-2026-01-07 10:30:00}

app= xvfb=
runtime=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$runtime"' EXIT
# Xvfb picks a free display itself and writes its number, so two runs at once
# never share one.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 "${ZORELAN_SCREEN:-1024x768}x24" -nolisten tcp -dpi 96 >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <&"$displayfd"
exec {displayfd}<&-
display=:$number
cd "$build/bin"
DISPLAY=$display XDG_RUNTIME_DIR=$runtime LC_ALL=ru_RU.UTF-8 SDL_AUDIODRIVER=dummy NO_FAKE_STAT=1 \
    FAKETIME_DONT_FAKE_MONOTONIC=1 DONT_FAKE_MONOTONIC=1 FAKETIME="@$date" \
    LD_PRELOAD=$(ls /usr/lib/*/faketime/libfaketime.so.1 | head -n 1) ./zorelan 2>/dev/null &
app=$!
sleep 3
xwd -root -silent -display "$display" | convert xwd:- "$output"
echo "wrote $output"
