#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/run.sh, behind `make run`: it starts the calculator where a display
opens and tells whether one does. Where none does, `make run` serves the
browser build instead; test_serve.py tries that server."""

import json
import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
RUN = ROOT / "scripts" / "run.sh"

# Reports what it was started with, then ends with status 0.
FAKE_CALCULATOR = r"""#!/usr/bin/env python3
import json, os, sys
keys = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")
with open(os.environ["FAKE_REPORT"], "w") as f:
    json.dump({"argv": sys.argv[1:], "env": {k: os.environ.get(k) for k in keys}}, f)
"""


class RunOnTheDisplay(unittest.TestCase):
    """scripts/run.sh: the display that opens is used as it is; where none
    does, it says so, and --display-opens tells make which way to go."""

    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="tyrecalc-test-run."))
        self.addCleanup(shutil.rmtree, self.dir)
        self.report = self.dir / "calculator.json"
        self.fake = self.dir / "calculator"
        self.fake.write_text(FAKE_CALCULATOR)
        self.fake.chmod(0o755)
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x200x24"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(lambda: (xvfb.kill(), xvfb.wait(), xvfb.stdout.close()))
        self.x_display = ":" + xvfb.stdout.readline().strip()
        wayland = socket.socket(socket.AF_UNIX)
        self.addCleanup(wayland.close)
        wayland.bind(str(self.dir / "wayland-0"))
        self.closed_display = next(f":{n}" for n in range(999, 2000) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))

    def run_script(self, *args, **display):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(display, FAKE_REPORT=str(self.report))
        return subprocess.run(["bash", str(RUN), *args], env=env, capture_output=True, text=True, timeout=30)

    def test_which_displays_open(self):
        no_xdpyinfo = self.dir / "no-xdpyinfo"
        no_xdpyinfo.mkdir()
        for tool in ("timeout", "bash"):
            (no_xdpyinfo / tool).symlink_to(shutil.which(tool))
        # display settings: the status of --display-opens.
        cases = {
            "none": ({}, 1),
            "an X display": ({"DISPLAY": self.x_display}, 0),
            "an X display that does not open": ({"DISPLAY": self.closed_display}, 1),
            "a Wayland socket by name": ({"WAYLAND_DISPLAY": "wayland-0", "XDG_RUNTIME_DIR": str(self.dir)}, 0),
            "a Wayland socket by path": ({"WAYLAND_DISPLAY": str(self.dir / "wayland-0")}, 0),
            "a Wayland name without its socket": ({"WAYLAND_DISPLAY": "wayland-9", "XDG_RUNTIME_DIR": str(self.dir)},
                                                  1),
            "an X display and no xdpyinfo to tell": ({"DISPLAY": self.x_display, "PATH": str(no_xdpyinfo)}, 3),
        }
        for name, (display, expected) in cases.items():
            with self.subTest(name):
                result = self.run_script("--display-opens", **display)
                self.assertEqual(result.returncode, expected, result.stderr)
                self.assertEqual(result.stdout, "")

    def test_a_display_that_opens_is_used_as_it_is(self):
        cases = {
            "an X display": {"DISPLAY": self.x_display},
            "a Wayland socket by name": {"WAYLAND_DISPLAY": "wayland-0", "XDG_RUNTIME_DIR": str(self.dir)},
        }
        for name, display in cases.items():
            with self.subTest(name):
                self.report.unlink(missing_ok=True)
                result = self.run_script(str(self.fake), "-style", "fusion", **display)
                self.assertEqual(result.returncode, 0, result.stderr)
                calculator = json.loads(self.report.read_text())
                self.assertEqual(calculator["argv"], ["-style", "fusion"])
                for key, value in display.items():
                    if key != "XDG_RUNTIME_DIR":
                        self.assertEqual(calculator["env"][key], value)
                self.assertIsNone(calculator["env"]["QT_QPA_PLATFORM"])

    def test_without_a_display_it_starts_nothing_and_says_where_to_go(self):
        result = self.run_script(str(self.fake), DISPLAY=self.closed_display)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("make run", result.stderr)
        self.assertIn("web page", result.stderr)
        self.assertFalse(self.report.exists())


if __name__ == "__main__":
    unittest.main(verbosity=2)
