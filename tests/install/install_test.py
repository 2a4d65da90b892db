#!/usr/bin/python3
"""Installs the build into a temporary prefix, validates the desktop entry and
the metainfo there, and starts the installed program from that prefix under a
bare X server: it must show its window, find its name days, and close on a key.

usage: install_test.py BUILD_DIR"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from xsession import XServer  # noqa: E402


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main():
    build = sys.argv[1]
    prefix = tempfile.mkdtemp(prefix="zorelan-prefix-")
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True)
        expected = ["bin/zorelan", "lib/zorelan/zorelan", "lib/zorelan/Data/name.txt", "lib/zorelan/Data/velmar.jpg",
                    "lib/zorelan/muz/velmar.mid", "share/applications/ru.zorelan.Zorelan.desktop",
                    "share/metainfo/ru.zorelan.Zorelan.metainfo.xml"]
        expected += [f"share/icons/hicolor/{n}x{n}/apps/zorelan.png" for n in (16, 24, 32, 48, 64, 128, 256, 512)]
        for path in expected:
            if not os.path.isfile(os.path.join(prefix, path)):
                fail(f"{path} was not installed")

        for command in (["desktop-file-validate", f"{prefix}/share/applications/ru.zorelan.Zorelan.desktop"],
                        ["appstreamcli", "validate", "--no-net", "--explain",
                         f"{prefix}/share/metainfo/ru.zorelan.Zorelan.metainfo.xml"]):
            result = subprocess.run(command, capture_output=True, text=True)
            if result.returncode != 0:
                fail(f"{' '.join(command)}:\n{result.stdout}{result.stderr}")

        # Started through the launcher from an unrelated folder, as a menu would;
        # the launcher execs the program, so the window has its process id.
        x = XServer(1024, 768)
        try:
            process = subprocess.Popen([f"{prefix}/bin/zorelan"], cwd="/", env=x.env(),
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            deadline = time.time() + 20
            window = ""
            while not window and time.time() < deadline:
                if process.poll() is not None:
                    fail(f"the installed program ended at once:\n{process.stdout.read().decode()}")
                found = x.run("xdotool", "search", "--onlyvisible", "--pid", str(process.pid)).stdout.split()
                window = found[0] if found else ""
                time.sleep(0.2)
            if not window:
                fail("the installed program showed no window")
            geometry = x.run("xdotool", "getwindowgeometry", "--shell", window).stdout
            if "WIDTH=1024" not in geometry or "HEIGHT=768" not in geometry:
                fail(f"the window does not cover the screen: {geometry}")
            x.run("xdotool", "key", "--window", window, "Escape")
            try:
                code = process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                fail("Escape did not close the installed program")
            if code != 0:
                fail(f"the installed program ended with {code}")
        finally:
            x.close()
        print("PASS")
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    main()
