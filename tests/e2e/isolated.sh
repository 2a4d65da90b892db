#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test command on a session bus of its own, with a runtime folder of
# its own: the accessibility bus keeps its socket there, so tests of other
# checkouts running at the same time never share one.
#   isolated.sh COMMAND [ARGUMENT...]
set -eu
runtime=$(mktemp -d "${TMPDIR:-/tmp}/zorelan-bus-XXXXXX")
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$@"
