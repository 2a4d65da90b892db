#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up and starts the calendar from its own folder, where Data
# and muz lie beside the program. A key or a click on the background closes it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ZORELAN_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
cd "$build/bin"
# Dates and times follow the locale. Where none is set (a fresh machine runs
# in C), show them in the Russian form of the program's own texts. Qt takes
# that form from the variable itself, so the locale need not be installed;
# set for the program alone, the shell does not try to load it.
case "${LC_ALL:-${LC_TIME:-${LANG:-C}}}" in
    C | C.* | POSIX) exec env LC_ALL= LC_TIME=ru_RU.UTF-8 ./zorelan ;;
esac
exec ./zorelan
