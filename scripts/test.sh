#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up, test tools included, and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ZORELAN_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" --tests
ctest --test-dir "$build" --output-on-failure --timeout 300 -j2
