#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The settings window on a full disk: OK fails to write, the program says
why in one line and in a message, the old file stays as it was and no other
file is left beside it; closed after that, the window ends with status 1.
The full disk is a file-size limit of 16 bytes, with the signal that would
end the program ignored, so that the write fails.

usage: e2e_settings_full.py PROGRAM
Run under dbus-run-session, so that the accessibility bus is our own."""
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

import pyatspi

from pinned import fail, find_application, until
from xsession import XServer

OLD = b"[General]\nvolume=40\n"
REASON = "файл слишком велик"


def descendants(node):
    for child in node:
        if child is not None:
            yield child
            yield from descendants(child)


def find(app, role, name=None):
    for node in descendants(app):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def press(node):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("Press", "press", "click"):
            action.doAction(index)
            return
    fail(f"{node.name!r} cannot be pressed")


def small_disk():
    resource.setrlimit(resource.RLIMIT_FSIZE, (16, resource.RLIM_INFINITY))
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)


def main():
    program = sys.argv[1]
    folder = tempfile.mkdtemp(prefix="zorelan-settings-full-")
    x = XServer(1024, 768)
    dialog = None
    try:
        config = os.path.join(folder, "config", "zorelan")
        os.makedirs(config)
        conf = os.path.join(config, "zorelan.conf")
        with open(conf, "wb") as file:
            file.write(OLD)
        env = x.env(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                    XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_DATA_HOME=os.path.join(folder, "data"))
        # Through a pipe: a file would meet the size limit too.
        dialog = subprocess.Popen([program, "--settings"], cwd=os.path.dirname(program), env=env,
                                  stderr=subprocess.PIPE, text=True, preexec_fn=small_disk)
        app = find_application(dialog)
        until(lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "ОК") is not None, "the settings window has no ОК")
        press(find(app, pyatspi.ROLE_PUSH_BUTTON, "ОК"))
        until(lambda: find(app, pyatspi.ROLE_ALERT) is not None, "no message after the failed write", timeout=20)
        alert = find(app, pyatspi.ROLE_ALERT)
        shown = " ".join(node.name for node in descendants(alert))
        if REASON not in shown:
            fail(f"the message does not say why: {shown!r}")
        press(find(alert, pyatspi.ROLE_PUSH_BUTTON))
        until(lambda: find(app, pyatspi.ROLE_ALERT) is None, "the message did not close")
        until(lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Отмена") is not None, "the window did not come back")
        press(find(app, pyatspi.ROLE_PUSH_BUTTON, "Отмена"))
        try:
            status = dialog.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail("Отмена did not close the window")
        said = [line for line in dialog.stderr.read().splitlines() if line.startswith("zorelan: ")]
        if status != 1 or said != [f"zorelan: не удалось записать настройки в {conf}: {REASON}"]:
            fail(f"status {status}, said {said}")
        with open(conf, "rb") as file:
            if file.read() != OLD:
                fail("the old settings changed")
        if os.listdir(config) != ["zorelan.conf"]:
            fail(f"left beside the settings: {os.listdir(config)}")
        print("PASS")
    finally:
        if dialog is not None and dialog.poll() is None:
            dialog.kill()
            dialog.wait(timeout=10)
        x.close()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
