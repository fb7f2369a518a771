#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/install-deps.sh against stand-ins for dpkg-query, apt-get, sudo and
id, so that nothing is installed: which packages each command asks for, how
it asks (as root, through sudo, never removing anything) and what it says
where it cannot."""

import json
import os
import pathlib
import shutil
import socket
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "install-deps.sh"
BASH = "/bin/bash"

# What each command needs, as the design names it; the list may hold more.
RUN_NEEDS = {
    "g++", "cmake", "make", "pkgconf", "qt6-base-dev", "libqt6gui6", "libqt6widgets6",
    "fonts-liberation", "qt6-wayland", "x11-utils", "nginx", "iproute2", "util-linux",
}
CHECK_NEEDS = {
    "xvfb", "dbus-daemon", "at-spi2-core", "python3", "python3-pyatspi",
    "locales-all", "desktop-file-utils", "appstream", "qt6-svg-dev",
}
CI_ONLY = {
    "clang-format", "clang", "libbenchmark-dev", "libxcb-damage0-dev",
    "libxcb-xtest0-dev", "mmdebstrap", "piuparts", "reprotest", "dpkg-dev", "lintian", "reuse",
    "shellcheck",
}
# The sanitizer runtimes of each release's default clang, by release.
CLANG_RUNTIME = {"bookworm": "libclang-rt-14-dev", "trixie": "libclang-rt-19-dev"}
# make windows: the cross compiler, Qt's source and host tools, Wine and what
# drives the program under it on a private X server.
WINDOWS_NEEDS = {
    "g++-mingw-w64-x86-64-posix", "cmake", "ninja-build", "dpkg-dev", "qt6-base-dev", "python3",
    "wine", "wine64", "xvfb", "xauth", "xdotool", "xclip", "fonts-liberation",
}
# Large or slow and needed only by the tests or CI: never installed for make run.
NOT_FOR_RUN = CI_ONLY | {"locales-all", "xvfb", "python3-pyatspi", "at-spi2-core", "appstream", "xdotool"}

# dpkg-query -W -f='${Status}' PACKAGE: installed when named in FAKE_INSTALLED;
# with no package, each package's state and what it provides: FAKE_PROVIDES.
FAKE_DPKG_QUERY = r"""#!/bin/bash
if [ $# -eq 2 ]; then printf '%s\n' "${FAKE_PROVIDES:-}"; exit 0; fi
for p in $FAKE_INSTALLED; do
    if [ "$p" = "${@: -1}" ]; then printf 'install ok installed'; exit 0; fi
done
echo "dpkg-query: no packages found matching ${@: -1}" >&2
exit 1
"""
# Logs each call with the DEBIAN_FRONTEND it saw; fails where told to. As
# apt 2.6 does where another apt-get or dpkg holds a lock: update fails at
# once on the lists' lock, FAKE_LISTS_LOCKED times (or always: "always");
# install says once a second that it waits for the dpkg lock, here
# FAKE_DPKG_WAITS times, and then goes on.
FAKE_APT_GET = r"""#!/bin/bash
echo "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-unset} apt-get $*" >>"$FAKE_LOG"
words=" $* "
if [[ $words == *" update "* ]]; then
    tries=$(grep -c '^DEBIAN_FRONTEND=.* update ' "$FAKE_LOG")
    if [ "${FAKE_LISTS_LOCKED:-0}" = always ] || [ "$tries" -le "${FAKE_LISTS_LOCKED:-0}" ]; then
        echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
        echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
        exit 100
    fi
    if [ -n "${FAKE_UPDATE_FAILS:-}" ]; then
        echo "E: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease" >&2
        exit 100
    fi
fi
if [[ $words == *" install "* ]]; then
    for ((i = 0; i < ${FAKE_DPKG_WAITS:-0}; i++)); do
        echo "Waiting for cache lock: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)..."
    done
    [ -z "${FAKE_APT_FAILS:-}" ] || exit 100
    echo "Setting up $(echo "${@: -1}") ..."
fi
"""
# Like sudo's env_reset: the command runs with a bare environment.
FAKE_SUDO = r"""#!/bin/bash
echo "sudo $*" >>"$FAKE_LOG"
exec /usr/bin/env -i PATH="$PATH" FAKE_LOG="$FAKE_LOG" FAKE_APT_FAILS="${FAKE_APT_FAILS:-}" \
    FAKE_LISTS_LOCKED="${FAKE_LISTS_LOCKED:-}" FAKE_DPKG_WAITS="${FAKE_DPKG_WAITS:-}" "$@"
"""
FAKE_ID = r"""#!/bin/bash
echo "$FAKE_UID"
"""


class InstallDeps(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.bin = pathlib.Path(self.dir.name) / "bin"
        self.bin.mkdir()
        self.log = pathlib.Path(self.dir.name) / "log"
        os.symlink("/usr/bin/env", self.bin / "env")
        # The script's own tools, and the stand-ins'.
        for tool in ("awk", "sleep", "grep"):
            os.symlink(shutil.which(tool), self.bin / tool)

    def tearDown(self):
        self.dir.cleanup()

    def fake(self, name, text):
        path = self.bin / name
        path.write_text(text)
        path.chmod(0o755)

    def debian(self, sudo=False):
        self.fake("dpkg-query", FAKE_DPKG_QUERY)
        self.fake("apt-get", FAKE_APT_GET)
        self.fake("id", FAKE_ID)
        if sudo:
            self.fake("sudo", FAKE_SUDO)

    def run_script(self, *sets, uid=0, installed=(), apt_fails=False, release="bookworm", **fake):
        os_release = pathlib.Path(self.dir.name) / "os-release"
        os_release.write_text(f'PRETTY_NAME="Debian GNU/Linux"\nVERSION_CODENAME={release}\nID=debian\n')
        env = {
            "PATH": str(self.bin),
            "FAKE_LOG": str(self.log),
            "FAKE_UID": str(uid),
            "FAKE_INSTALLED": " ".join(installed),
            "TYRECALC_OS_RELEASE": str(os_release),
        }
        if apt_fails:
            env["FAKE_APT_FAILS"] = "1"
        env.update(fake)
        result = subprocess.run([BASH, str(SCRIPT), *sets], env=env, capture_output=True, text=True,
                                timeout=30)
        calls = self.log.read_text().splitlines() if self.log.exists() else []
        return result, calls

    def installed_by(self, calls):
        installs = [c for c in calls if c.startswith("DEBIAN_FRONTEND=") and " install " in c.split(" apt-get ", 1)[-1]]
        self.assertEqual(len(installs), 1, calls)
        words = installs[0].split()
        return set(w for w in words[words.index("install") + 1:] if not w.startswith("-")), words

    def test_each_command_asks_for_its_own_sets(self):
        cases = {
            "run": (("run",), RUN_NEEDS, NOT_FOR_RUN),
            "run and check": (("run", "check"), RUN_NEEDS | CHECK_NEEDS, CI_ONLY),
            "windows": (("windows",), WINDOWS_NEEDS,
                        {"nginx", "clang", "lintian", "piuparts", "qt6-svg-dev"}),
            "every set": (("run", "check", "package", "fuzz", "bench", "lint", "windows"),
                          RUN_NEEDS | CHECK_NEEDS | CI_ONLY | WINDOWS_NEEDS, set()),
        }
        self.debian()
        for name, (sets, needed, left_out) in cases.items():
            with self.subTest(name):
                self.log.unlink(missing_ok=True)
                result, calls = self.run_script(*sets)
                self.assertEqual(result.returncode, 0, result.stderr)
                packages, _ = self.installed_by(calls)
                self.assertLessEqual(needed, packages)
                self.assertFalse(packages & left_out, packages & left_out)

    def test_each_release_gets_its_own_names(self):
        # release: what it gets of the fuzz set, and what it must not get.
        cases = {
            "bookworm": ({"clang", "libclang-rt-14-dev"}, {"libclang-rt-19-dev"}, ""),
            "trixie": ({"clang", "libclang-rt-19-dev"}, {"libclang-rt-14-dev"}, ""),
            "forky": ({"clang"}, set(CLANG_RUNTIME.values()), "none for 'forky'"),
        }
        self.debian()
        for release, (needed, left_out, warning) in cases.items():
            with self.subTest(release):
                self.log.unlink(missing_ok=True)
                result, calls = self.run_script("fuzz", release=release)
                self.assertEqual(result.returncode, 0, result.stderr)
                packages, _ = self.installed_by(calls)
                self.assertLessEqual(needed, packages)
                self.assertFalse(packages & left_out, packages & left_out)
                if warning:
                    self.assertIn(warning, result.stderr)
                else:
                    self.assertNotIn("release lines", result.stderr)

    def test_installs_only_what_is_missing_and_removes_nothing(self):
        self.debian()
        result, calls = self.run_script("run", installed=["cmake", "g++", "make"])
        self.assertEqual(result.returncode, 0, result.stderr)
        packages, words = self.installed_by(calls)
        self.assertFalse(packages & {"cmake", "g++", "make"})
        self.assertIn("qt6-base-dev", packages)
        for flag in ("--no-remove", "-y", "--no-install-recommends"):
            self.assertIn(flag, words)
        self.assertEqual(words[0], "DEBIAN_FRONTEND=noninteractive")

    def test_a_name_that_an_installed_package_provides_is_not_installed_again(self):
        # A node from elsewhere carries npm; installing Debian's npm would
        # fight it. What a removed package provided counts for nothing.
        self.debian()
        cases = {
            "provided": ("installed npm, nodejs-dev (= 20)", False),
            "provided by a removed package": ("config-files npm", True),
            "provided by no package": ("", True),
        }
        for name, (provides, asked) in cases.items():
            with self.subTest(name):
                if self.log.exists():
                    self.log.unlink()
                result, calls = self.run_script("browser", FAKE_PROVIDES=provides)
                self.assertEqual(result.returncode, 0, result.stderr)
                packages, _ = self.installed_by(calls)
                self.assertEqual("npm" in packages, asked, packages)
                self.assertIn("chromium", packages)

    def test_nothing_missing_calls_no_apt_get(self):
        self.debian()
        result, calls = self.run_script("run", installed=sorted(RUN_NEEDS))
        self.assertEqual((result.returncode, calls), (0, []), result.stderr)

    def test_through_sudo_the_front_end_setting_survives(self):
        self.debian(sudo=True)
        result, calls = self.run_script("run", uid=1000)
        self.assertEqual(result.returncode, 0, result.stderr)
        sudo_calls = [c for c in calls if c.startswith("sudo ")]
        self.assertTrue(sudo_calls, calls)
        for call in sudo_calls:
            self.assertTrue(call.startswith("sudo env "), call)
            settings = call.split(" apt-get ")[0].split()[2:]
            self.assertIn("DEBIAN_FRONTEND=noninteractive", settings, call)
        _, words = self.installed_by(calls)
        self.assertEqual(words[0], "DEBIAN_FRONTEND=noninteractive")

    def test_where_it_cannot_install_it_names_the_packages(self):
        cases = {
            "not Debian": dict(setup=lambda: None, uid=0),
            "neither root nor sudo": dict(setup=self.debian, uid=1000),
        }
        for name, case in cases.items():
            with self.subTest(name):
                case["setup"]()
                result, calls = self.run_script("run", uid=case["uid"])
                self.assertEqual(result.returncode, 1)
                self.assertEqual(calls, [])
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertIn("install-deps:", lines[0])
                for package in ("qt6-base-dev", "nginx"):
                    self.assertIn(package, lines[0])
                self.assertNotIn("command not found", result.stderr)

    def test_failures_are_reported(self):
        self.debian()
        with self.subTest("apt-get fails"):
            result, _ = self.run_script("run", apt_fails=True)
            self.assertEqual(result.returncode, 1)
            self.assertIn("could not install", result.stderr)
        for sets in ((), ("run", "everything")):
            with self.subTest(f"sets {sets}"):
                result, calls = self.run_script(*sets)
                self.assertEqual(result.returncode, 2)
                self.assertTrue(result.stderr.strip())

    def test_another_install_holding_the_lock_is_waited_for(self):
        # fake apt-get's settings: how many "waiting" lines the script prints,
        # and the lock each names.
        cases = {
            "the package lists locked twice": (dict(FAKE_LISTS_LOCKED="2"), "/var/lib/apt/lists/lock"),
            "the dpkg lock held for three seconds": (dict(FAKE_DPKG_WAITS="3"), "/var/lib/dpkg/lock-frontend"),
            "both, through sudo": (dict(FAKE_LISTS_LOCKED="1", FAKE_DPKG_WAITS="2", uid=1000),
                                   "/var/lib/apt/lists/lock"),
        }
        for name, (fake, lock) in cases.items():
            with self.subTest(name):
                self.log.unlink(missing_ok=True)
                self.debian(sudo=True)
                result, calls = self.run_script("run", TYRECALC_APT_LOCK_TIMEOUT="120", **fake)
                self.assertEqual(result.returncode, 0, result.stderr)
                waiting = [line for line in result.stdout.splitlines() if "waiting" in line.lower()]
                self.assertEqual(len(waiting), 1 + ("FAKE_LISTS_LOCKED" in fake and "FAKE_DPKG_WAITS" in fake),
                                 result.stdout)
                self.assertTrue(waiting[0].startswith("install-deps: waiting for another "), waiting)
                self.assertIn(lock, waiting[0])
                updates = [c for c in calls if c.startswith("DEBIAN_FRONTEND=") and " update" in c]
                self.assertEqual(len(updates), 1 + int(fake.get("FAKE_LISTS_LOCKED", 0)), calls)
                packages, words = self.installed_by(calls)
                self.assertIn("qt6-base-dev", packages)
                # apt-get itself waits out the rest of the time for the dpkg lock.
                timeouts = [w.split("=", 1)[1] for w in words if w.startswith("DPkg::Lock::Timeout=")]
                self.assertEqual(len(timeouts), 1, words)
                self.assertTrue(100 <= int(timeouts[0]) <= 120, timeouts)
                self.assertIn("Setting up", result.stdout)

    def test_a_lock_never_released_or_another_failure_fails(self):
        cases = {
            # Tried again until the time is up, then apt's own words.
            "the lists' lock held past the time": (dict(FAKE_LISTS_LOCKED="always", TYRECALC_APT_LOCK_TIMEOUT="2"),
                                                   1, "Could not get lock /var/lib/apt/lists/lock"),
            # Not a lock: not tried again.
            "a download failing": (dict(FAKE_UPDATE_FAILS="1"), 1, "Failed to fetch"),
            "a time that is not a number": (dict(TYRECALC_APT_LOCK_TIMEOUT="soon"), 2, "TYRECALC_APT_LOCK_TIMEOUT"),
        }
        self.debian()
        for name, (fake, status, said) in cases.items():
            with self.subTest(name):
                self.log.unlink(missing_ok=True)
                result, calls = self.run_script("run", **fake)
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(said, result.stderr)
                self.assertFalse([c for c in calls if " install " in c], calls)
                updates = [c for c in calls if " update" in c]
                if "FAKE_LISTS_LOCKED" in fake:
                    self.assertGreaterEqual(len(updates), 2, calls)
                    self.assertIn("could not install", result.stderr)
                elif "FAKE_UPDATE_FAILS" in fake:
                    self.assertEqual(len(updates), 1, calls)

    def test_make_targets_pass_their_sets_on(self):
        # target: the sets it installs, and the one preset it configures and
        # builds. The tests need the check set (Qt SVG, Python), so only the
        # targets that install it may configure a preset with tests, and no
        # target configures the folder of another configuration.
        cases = {"run": ("run", "app"), "build": ("run", "app"), "check": ("run check lint", "default"),
                 "sanitize": ("run check lint", "sanitize"), "screenshot": ("run check", "app"),
                 "package": ("run package", "app"), "format": ("lint", None), "lint": ("lint", None)}
        # make run asks whether a display opens: here one does, a Wayland
        # socket; without one it is the case below.
        with tempfile.TemporaryDirectory() as runtime, socket.socket(socket.AF_UNIX) as wayland:
            wayland.bind(os.path.join(runtime, "wayland-0"))
            self.check_targets(cases, {"WAYLAND_DISPLAY": "wayland-0", "XDG_RUNTIME_DIR": runtime})

    def check_targets(self, cases, display):
        for target, (sets, preset) in cases.items():
            with self.subTest(target):
                # As a user types it: not with the presets of a make that runs
                # this test (make check CHECK_PRESET=ci passes it on in MAKEFLAGS).
                env = {k: v for k, v in os.environ.items()
                       if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", "JOBS", "APP_PRESET", "CHECK_PRESET",
                                    "DISPLAY", "WAYLAND_DISPLAY")}
                env.update(display)
                result = subprocess.run(["make", "-n", "-C", str(ROOT), target], capture_output=True,
                                        text=True, timeout=30, env=env)
                self.assertEqual(result.returncode, 0, result.stderr)
                lines = result.stdout.splitlines()
                calls = [line for line in lines if "install-deps.sh" in line]
                self.assertEqual(calls, [f"scripts/install-deps.sh {sets}"])
                configures = [line for line in lines if line.startswith("cmake --preset")]
                builds = [line for line in lines if line.startswith("cmake --build")]
                if preset is None:
                    self.assertEqual(configures + builds, [], result.stdout)
                    continue
                self.assertEqual(configures, [f"cmake --preset {preset}"], result.stdout)
                self.assertEqual(len(builds), 1, result.stdout)
                self.assertIn(f"--preset {preset} ", builds[0] + " ")
                self.assertNotIn("-DBUILD_TESTING", result.stdout)

    def test_make_run_without_a_display_builds_and_serves_the_page(self):
        # Not the desktop program: the browser build, with the run set for
        # its server and the browser build's own set.
        env = {k: v for k, v in os.environ.items()
               if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL", "DISPLAY", "WAYLAND_DISPLAY")}
        result = subprocess.run(["make", "-n", "-C", str(ROOT), "run"], capture_output=True, text=True, timeout=60,
                                env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.splitlines()
        # Each stage's command last on its line, after the stage runner.
        install = [line for line in lines if "install-deps.sh" in line]
        self.assertTrue(install[0].endswith(" scripts/install-deps.sh run web"), install)
        self.assertFalse([line for line in lines if "--preset app" in line], result.stdout)
        self.assertIn("scripts/serve.sh build/web/site", lines)
        build = [i for i, line in enumerate(lines) if line.endswith(" platform/web/scripts/build.sh web")]
        self.assertTrue(build, result.stdout)
        self.assertLess(build[0], lines.index("scripts/serve.sh build/web/site"))

    def test_presets_keep_tests_in_folders_of_their_own(self):
        # A folder configured without tests and one with them are never the
        # same folder, so ctest never lists binaries left from another build.
        def configure_presets(path):
            document = json.loads(path.read_text())
            included = [configure_presets(path.parent / name) for name in document.get("include", [])]
            return document.get("configurePresets", []) + [p for presets in included for p in presets]

        presets = configure_presets(ROOT / "CMakePresets.json")
        by_name = {preset["name"]: preset for preset in presets}

        def resolved(name, key):
            preset = by_name[name]
            value = preset.get("cacheVariables", {}).get(key) if key != "binaryDir" else preset.get(key)
            if value is None and "inherits" in preset:
                return resolved(preset["inherits"], key)
            return value

        folders = {}
        for name, preset in by_name.items():
            if preset.get("hidden"):
                continue
            folder = resolved(name, "binaryDir")
            with self.subTest(name):
                self.assertIsNotNone(folder)
                self.assertNotIn(folder, folders, f"{name} shares {folder} with {folders.get(folder)}")
            folders[folder] = name
        self.assertEqual(resolved("app", "BUILD_TESTING"), "OFF")
        self.assertEqual(resolved("default", "BUILD_TESTING"), "ON")

if __name__ == "__main__":
    unittest.main()
