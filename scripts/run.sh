#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up and starts the calendar from its own folder, where Data
# and muz lie beside the program. A key or a click on the background closes it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ZORELAN_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
cd "$build/bin"
exec ./zorelan
