#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/session.sh, which every test and benchmark on a display goes
through: what the command is given, that its status and its standard error
come back untouched, that the session ends with it (on a signal too), and that
a missing tool is a skip, not a failure."""

import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SESSION = ROOT / "scripts" / "session.sh"
SKIPPED = 77
DEBIAN_PYTHON = "/usr/bin/python3"

# What the command sees, one fact a line.
REPORT = r"""
echo "display=${DISPLAY:-}"
echo "wayland=${WAYLAND_DISPLAY:-}"
echo "platform=${QT_QPA_PLATFORM:-}"
echo "runtime=$XDG_RUNTIME_DIR"
echo "runtime_mode=$(stat -c %a "$XDG_RUNTIME_DIR")"
echo "bus=${DBUS_SESSION_BUS_ADDRESS:-}"
echo "screen=${SESSION_SCREEN:-}"
"""


def run(*args, env=None, timeout=60):
    return subprocess.run(["bash", str(SESSION), *args], capture_output=True, text=True, timeout=timeout,
                          env=env if env is not None else os.environ)


def facts(stdout):
    return dict(line.split("=", 1) for line in stdout.splitlines() if "=" in line)


def needs(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    return unittest.skipIf(missing, f"needs {', '.join(missing)} (scripts/install-deps.sh check), not installed")


@needs("xvfb-run", "Xvfb", "xauth", "dbus-run-session", "xdpyinfo")
class XSession(unittest.TestCase):
    def test_the_command_gets_a_display_and_runtime_folder_of_its_own(self):
        result = run("--screen", "800x600x24", "bash", "-c", REPORT + "xdpyinfo | grep dimensions")
        self.assertEqual(result.returncode, 0, result.stderr)
        seen = facts(result.stdout)
        self.assertRegex(seen["display"], r"^:\d+$")
        self.assertNotEqual(seen["display"], os.environ.get("DISPLAY", ""))
        self.assertEqual(seen["wayland"], "")
        self.assertEqual(seen["platform"], "xcb")
        self.assertEqual(seen["runtime_mode"], "700")
        self.assertIn("800x600 pixels", result.stdout)
        # No bus unless asked for, and none left behind.
        self.assertEqual(seen["bus"], os.environ.get("DBUS_SESSION_BUS_ADDRESS", ""))
        self.assertFalse(pathlib.Path(seen["runtime"]).exists())

    def test_status_and_output_are_the_commands(self):
        # The servers', buses' and services' own messages (dbus-daemon's about
        # its file limit, the accessibility registry's on standard output once
        # a client wakes it) stay in the session's log.
        command = "echo out; echo err >&2; exit 3"
        # Debian's own Python, which has pyatspi (python3-pyatspi).
        if subprocess.run([DEBIAN_PYTHON, "-c", "import pyatspi"], capture_output=True).returncode == 0:
            command = f"{DEBIAN_PYTHON} -c 'import pyatspi; pyatspi.Registry.getDesktop(0)'; " + command
        result = run("--accessibility", "bash", "-c", command)
        self.assertEqual(result.returncode, 3)
        self.assertEqual(result.stdout, "out\n")
        self.assertEqual(result.stderr, "err\n")

    def test_a_bus_of_its_own_and_a_screen_file(self):
        result = run("--bus", "--framebuffer", "bash", "-c",
                     REPORT + 'dbus-send --session --print-reply --dest=org.freedesktop.DBus / '
                     'org.freedesktop.DBus.GetId >/dev/null && echo bus_answers=yes; '
                     'test -s "$SESSION_SCREEN" && echo screen_file=yes')
        self.assertEqual(result.returncode, 0, result.stderr)
        seen = facts(result.stdout)
        self.assertTrue(seen["bus"].startswith("unix:"))
        self.assertNotEqual(seen["bus"], os.environ.get("DBUS_SESSION_BUS_ADDRESS", ""))
        self.assertEqual(seen.get("bus_answers"), "yes")
        self.assertEqual(seen.get("screen_file"), "yes")
        self.assertTrue(seen["screen"].startswith(seen["runtime"] + "/"))

    def test_a_signal_ends_the_command_and_the_session(self):
        with tempfile.TemporaryDirectory() as work:
            facts_file = pathlib.Path(work) / "facts"
            session = subprocess.Popen(
                ["bash", str(SESSION), "--bus", "bash", "-c",
                 f'{{ {REPORT} echo "command=$$"; }} >"{facts_file}.partial" && '
                 f'mv "{facts_file}.partial" "{facts_file}" && exec sleep 60'],
                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            self.addCleanup(lambda: session.poll() is not None or (session.kill(), session.communicate()))
            deadline = time.monotonic() + 30
            while not facts_file.exists() and time.monotonic() < deadline and session.poll() is None:
                time.sleep(0.05)
            self.assertTrue(facts_file.exists(), "the command never started")
            seen = facts(facts_file.read_text())
            session.send_signal(signal.SIGTERM)
            _, stderr = session.communicate(timeout=30)
            self.assertEqual(session.returncode, 143, stderr)
            # The command, the X server (its lock file) and the runtime folder
            # are gone.
            self.assertFalse(pathlib.Path(f"/proc/{seen['command']}").exists())
            self.assertFalse(pathlib.Path(f"/tmp/.X{seen['display'][1:]}-lock").exists())
            self.assertFalse(pathlib.Path(seen["runtime"]).exists())


@needs("weston")
class WaylandSession(unittest.TestCase):
    def test_the_command_gets_a_compositor_and_no_x_display(self):
        result = run("--wayland", "bash", "-c", REPORT + 'test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" && echo socket=yes',
                     env={**os.environ, "DISPLAY": ":99"})
        self.assertEqual(result.returncode, 0, result.stderr)
        seen = facts(result.stdout)
        self.assertEqual(seen["display"], "")
        self.assertNotEqual(seen["wayland"], "")
        self.assertEqual(seen["platform"], "wayland")
        self.assertEqual(seen.get("socket"), "yes")
        self.assertFalse(pathlib.Path(seen["runtime"]).exists())


class MissingTools(unittest.TestCase):
    def test_a_missing_tool_is_a_skip_that_names_it(self):
        with tempfile.TemporaryDirectory() as bin_dir:
            # Only what the script itself needs to get as far as its checks.
            for tool in ("bash", "mktemp", "rm", "cat"):
                os.symlink(shutil.which(tool), os.path.join(bin_dir, tool))
            env = {**os.environ, "PATH": bin_dir}
            for args, tool in ((["true"], "xvfb-run"), (["--wayland", "true"], "weston")):
                with self.subTest(tool=tool):
                    result = run(*args, env=env)
                    self.assertEqual(result.returncode, SKIPPED)
                    self.assertIn(f"session: {tool} is not installed", result.stderr)

    def test_usage(self):
        self.assertEqual(run().returncode, 2)
        self.assertEqual(run("--framebuffer", "--wayland", "true").returncode, 2)


if __name__ == "__main__":
    unittest.main(verbosity=2)
