#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Installs the build into a temporary prefix and checks what the screen-saver
hosts find there: the program in libexec/xscreensaver, XScreenSaver's XML
settings (Debian ships no schema for them, so they are checked against the
format's elements and against the program itself), the entry for
xfce4-screensaver and mate-screensaver, and the same files in the Debian
package. The installed saver, started from an unrelated folder with every
argument the settings can give it, must draw the calendar with the installed
names and picture into a host's window.

usage: saver_install_test.py BUILD_DIR"""
import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from pinned import fail  # noqa: E402
from saverhost import HostWindow, Program, check_like_a_window_of_its_size, wait_drawn_into  # noqa: E402
from xsession import XServer  # noqa: E402

SAVER = "libexec/xscreensaver/zorelan"
SETTINGS = "share/xscreensaver/config/zorelan.xml"
ENTRY = "share/applications/screensavers/zorelan.desktop"
# The elements of XScreenSaver's settings files and the attributes that carry
# command-line arguments.
ELEMENTS = {"screensaver", "command", "boolean", "number", "select", "option", "string", "file", "hgroup", "vgroup",
            "_description", "video", "xscreensaver-updater", "xscreensaver-text", "xscreensaver-image"}
ARGUMENT_ATTRIBUTES = ("arg", "arg-set", "arg-unset")


def check_settings(prefix):
    """Answers the arguments the settings can give the saver."""
    path = f"{prefix}/{SETTINGS}"
    lint = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True)
    if lint.returncode != 0:
        fail(f"{SETTINGS} is not well-formed:\n{lint.stderr}")
    root = ElementTree.parse(path).getroot()
    if root.tag != "screensaver" or root.get("name") != os.path.basename(SAVER) or not root.get("_label"):
        fail(f"{SETTINGS}: the root must be <screensaver name=\"zorelan\" _label=...>, not {root.tag} {root.attrib}")
    arguments = []
    for element in root.iter():
        if element.tag not in ELEMENTS:
            fail(f"{SETTINGS}: XScreenSaver knows no element <{element.tag}>")
        if element.tag == "boolean" and (not element.get("id") or not element.get("_label")
                                         or (element.get("arg-set") is None) == (element.get("arg-unset") is None)):
            fail(f"{SETTINGS}: a boolean needs an id, a label and one of arg-set and arg-unset: {element.attrib}")
        arguments += [element.get(a) for a in ARGUMENT_ATTRIBUTES if element.get(a)]
    commands = root.findall("command")
    if len(commands) != 1 or commands[0].get("arg") != "--root":
        fail(f"{SETTINGS}: the command must be the saver with --root")
    if not (root.findtext("_description") or "").strip():
        fail(f"{SETTINGS}: no description")
    return arguments


def check_entry(prefix):
    path = f"{prefix}/{ENTRY}"
    result = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"desktop-file-validate {ENTRY}:\n{result.stdout}{result.stderr}")
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    group = entry["Desktop Entry"]
    if "Screensaver" not in group.get("Categories", "").split(";"):
        fail(f"{ENTRY}: the hosts list only entries in the Screensaver category")
    # The hosts run Exec with the prefix's bin on the path; it must be the launcher.
    for key in ("Exec", "TryExec"):
        found = shutil.which(group[key].split()[0], path=f"{prefix}/bin")
        if found != f"{prefix}/bin/zorelan":
            fail(f"{ENTRY}: {key}={group[key]} does not find the installed launcher ({found})")


def check_package(build):
    out = tempfile.mkdtemp(prefix="zorelan-deb-")
    try:
        subprocess.run(["cpack", "-G", "DEB", "-B", out, "--config", f"{build}/CPackConfig.cmake"], check=True,
                       capture_output=True)
        deb = next(f for f in os.listdir(out) if f.endswith(".deb"))
        listing = subprocess.run(["dpkg-deb", "-c", os.path.join(out, deb)], check=True, capture_output=True,
                                 text=True).stdout
        for path in (SAVER, SETTINGS, ENTRY):
            if f"./usr/{path}" not in listing:
                fail(f"the package does not ship /usr/{path}")
        if f"./usr/{SAVER} -> ../../bin/zorelan" not in listing:
            fail(f"/usr/{SAVER} in the package is not the link to the launcher")
    finally:
        shutil.rmtree(out, ignore_errors=True)


def check_saver_draws(prefix, arguments, program):
    x = XServer(1280, 1024)
    host = HostWindow(x, 100, 100, 800, 500)
    saver = None
    try:
        saver = Program(x, f"{prefix}/{SAVER}", host, args=arguments, cwd="/")
        wait_drawn_into(host, saver, "the installed saver")
        # The build's own program, from its own folder, shows the same files.
        check_like_a_window_of_its_size(host.picture(), 800, 500, program, "the installed saver")
    finally:
        if saver:
            saver.kill()
        host.close()
        x.close()


def main():
    build = sys.argv[1]
    prefix = tempfile.mkdtemp(prefix="zorelan-prefix-")
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
        saver = f"{prefix}/{SAVER}"
        if not os.access(saver, os.X_OK) or os.path.realpath(saver) != os.path.realpath(f"{prefix}/bin/zorelan"):
            fail(f"{SAVER} is not the installed launcher")
        arguments = check_settings(prefix)
        check_entry(prefix)
        check_package(build)
        check_saver_draws(prefix, arguments, f"{build}/bin/zorelan")
        print("PASS")
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    main()
