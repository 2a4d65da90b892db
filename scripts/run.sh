#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up and starts the calendar from its own folder, where Data
# and muz lie beside the program. A key or a click on the background closes it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ZORELAN_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
cd "$build/bin"
# Qt needs a UTF-8 character type and warns in four lines where it finds
# none; a fresh machine or a root shell runs in C. The C locale keeps its
# meaning with UTF-8 characters, and the program shows dates there in the
# Russian form of its own texts.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-C}}}" in
    C | POSIX)
        if [ -n "${LC_ALL:-}" ]; then export LC_ALL=C.UTF-8; else export LC_CTYPE=C.UTF-8; fi ;;
esac
exec ./zorelan
