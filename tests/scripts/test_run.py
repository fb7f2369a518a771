#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/run.sh without a display: the VNC server it starts listens on
127.0.0.1 only and wants the password it printed, whatever another local user
tries; bad settings start nothing; a window manager frames the window; and
everything it started is gone when it ends, however it ends.

The calculator is a stand-in that reports what it was given and ends when
told, except in one test that serves the real window. Every address used is
127.0.0.1. TYRECALC_PROGRAM names the real calculator."""

import json
import os
import pathlib
import re
import select
import shutil
import signal
import socket
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
RUN = ROOT / "scripts" / "run.sh"
STARTUP_SECONDS = 30

# Ends with FAKE_STATUS on SIGUSR1, after writing what it was started with.
# On SIGTERM it notes whether its display still opened, and ends.
FAKE_CALCULATOR = r"""#!/usr/bin/env python3
import json, os, signal, subprocess, sys
report = os.environ["FAKE_REPORT"]
keys = ("DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY")
with open(report + ".part", "w") as f:
    json.dump({"pid": os.getpid(), "argv": sys.argv[1:], "env": {k: os.environ.get(k) for k in keys}}, f)
os.rename(report + ".part", report)
def terminated(*_):
    opens = subprocess.run(["xdpyinfo"], capture_output=True).returncode == 0
    with open(report + ".end", "w") as f:
        json.dump({"display_opened": opens}, f)
    os._exit(143)
signal.signal(signal.SIGUSR1, lambda *_: sys.exit(int(os.environ.get("FAKE_STATUS", "0"))))
signal.signal(signal.SIGTERM, terminated)
while True:
    signal.pause()
"""

# Stands in for Xvnc: says it is ready on display 99 and then, as FAKE_XVNC
# says, lets a process of its own other than itself hold the port ("other"),
# or listens on the port and on one more ("more"). Reports its pids.
FAKE_XVNC = r"""#!/usr/bin/env python3
import json, os, signal, socket, sys, time
args = sys.argv[1:]
port = int(args[args.index("-rfbport") + 1])
fd = int(args[args.index("-displayfd") + 1])
report = os.environ["FAKE_XVNC_REPORT"]
listeners = []
def listen(p):
    s = socket.socket()
    s.bind(("127.0.0.1", p))
    s.listen()
    listeners.append(s)
helper = None
if os.environ["FAKE_XVNC"] == "other":
    helper = os.fork()
    if helper == 0:
        listen(port)
        signal.pause()
        os._exit(0)
    while not os.popen(f"ss -Hltn 'sport = :{port}'").read():
        time.sleep(0.01)
else:
    listen(port)
    listen(0)
with open(report + ".part", "w") as f:
    json.dump({"pid": os.getpid(), "helper": helper}, f)
os.rename(report + ".part", report)
os.write(fd, b"99\n")
while True:
    signal.pause()
"""

# Takes the port in a process of its own, then becomes the real Xvnc.
PORT_TAKER_XVNC = r"""#!/usr/bin/env python3
import os, signal, socket, sys
args = sys.argv[1:]
holder = socket.socket()
holder.bind(("127.0.0.1", int(args[args.index("-rfbport") + 1])))
holder.listen()
pid = os.fork()
if pid == 0:
    signal.pause()
    os._exit(0)
holder.close()
with open(os.environ["FAKE_XVNC_REPORT"], "w") as f:
    f.write(str(pid))
os.execv(REAL_XVNC, ["Xvnc", *args])
"""

# Stands in for Xvnc where nothing may start: notes that it was called.
SPY_XVNC = r"""#!/bin/sh
touch "$FAKE_XVNC_REPORT"
exit 1
"""

# Fails as Xvnc does where it finds no socket to listen on: tens of thousands
# of lines of complaints, then the reason.
FLOODING_XVNC = r"""#!/usr/bin/env python3
import sys
for n in range(60000):
    print("_XSERVTransSocketUNIXCreateListener: ...SocketCreateListener() failed")
    print("_XSERVTransMakeAllCOTSServerListeners: failed to create listener for unix")
print("(EE) \nFatal server error:\n(EE) Failed to find a socket to listen on(EE) \n(EE) ")
sys.exit(1)
"""

# Run as another user: wrong answers to the VNC challenge, as fast as the
# server takes them. Prints each SecurityResult, or "refused" where the server
# turned the connection away before asking.
GUESSER = r"""
import socket, sys
port, count = int(sys.argv[1]), int(sys.argv[2])
def recv(s, n):
    data = b""
    while len(data) < n:
        chunk = s.recv(n - len(data))
        if not chunk:
            raise SystemExit("connection closed")
        data += chunk
    return data
for _ in range(count):
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        recv(s, 12)
        s.sendall(b"RFB 003.008\n")
        n = recv(s, 1)[0]
        if n == 0 or 2 not in recv(s, n):
            print("refused", flush=True)
            continue
        s.sendall(bytes([2]))
        recv(s, 16)
        s.sendall(bytes(16))
        print(int.from_bytes(recv(s, 4), "big"), flush=True)
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listening(port=None, pid=None):
    """(local address, pids) of every listening TCP or UDP socket on PORT, or
    of process PID."""
    filter_ = [f"sport = :{port}"] if port is not None else []
    out = subprocess.run(["ss", "-Hlntup", *filter_], capture_output=True, text=True, check=True).stdout
    found = []
    for line in out.splitlines():
        fields = line.split()
        pids = {int(p) for p in re.findall(r"pid=(\d+)", line)}
        if pid is None or pid in pids:
            found.append((fields[4], pids))
    return found


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def wait_until(condition, seconds=STARTUP_SECONDS, what="the condition"):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.02)


def xprop(env, window, *names):
    """xprop's report of the named properties of WINDOW ("-root" for the root)."""
    target = ["-root"] if window == "-root" else ["-id", window]
    return subprocess.run(["xprop", *target, *names], env=env, capture_output=True, text=True,
                          timeout=20).stdout


def children(pid, name):
    out = subprocess.run(["pgrep", "-P", str(pid), "-x", name], capture_output=True, text=True).stdout
    return [int(p) for p in out.split()]


def kill_processes_using(directory):
    """After a failure: ends, by process id, whatever a run left behind that
    names this test's own directory on its command line."""
    for proc in pathlib.Path("/proc").glob("[0-9]*"):
        try:
            if str(directory).encode() in (proc / "cmdline").read_bytes():
                os.kill(int(proc.name), signal.SIGKILL)
        except (FileNotFoundError, ProcessLookupError, PermissionError):
            pass


def vnc_auth_response(password, challenge):
    """The VncAuth answer: the challenge DES-encrypted with the password as the
    key, each key byte's bits reversed."""
    key = bytes(int(f"{b:08b}"[::-1], 2) for b in password.encode().ljust(8, b"\0")[:8])
    result = subprocess.run(
        ["openssl", "enc", "-des-ecb", "-nopad", "-K", key.hex(), "-provider", "legacy", "-provider", "default"],
        input=challenge, capture_output=True, check=True)
    return result.stdout


def recv_exactly(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise AssertionError(f"connection closed after {len(data)} of {n} bytes")
        data += chunk
    return data


def vnc_handshake(port, answer):
    """Offers RFB 3.8 and VNC authentication to the server on 127.0.0.1:PORT,
    answering its challenge with answer(challenge). Returns the security types
    offered and the SecurityResult (0 accepted, 1 failed)."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        version = recv_exactly(s, 12)
        if version != b"RFB 003.008\n":
            raise AssertionError(f"server speaks {version!r}")
        s.sendall(b"RFB 003.008\n")
        count = recv_exactly(s, 1)[0]
        if count == 0:
            raise AssertionError("server refused before authentication")
        types = list(recv_exactly(s, count))
        if 2 not in types:
            return types, None
        s.sendall(bytes([2]))
        challenge = recv_exactly(s, 16)
        s.sendall(answer(challenge))
        return types, int.from_bytes(recv_exactly(s, 4), "big")


def vnc_screen(port, password):
    """What a VNC viewer shows: (width, height, pixel(x, y) as 0xRRGGBB), from
    one full framebuffer update in raw encoding."""
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        recv_exactly(s, 12)
        s.sendall(b"RFB 003.008\n")
        recv_exactly(s, recv_exactly(s, 1)[0])
        s.sendall(bytes([2]))
        s.sendall(vnc_auth_response(password, recv_exactly(s, 16)))
        if int.from_bytes(recv_exactly(s, 4), "big") != 0:
            raise AssertionError("the password was refused")
        s.sendall(b"\1")  # shared
        width, height = struct.unpack(">HH", recv_exactly(s, 4))
        recv_exactly(s, 16)
        recv_exactly(s, struct.unpack(">I", recv_exactly(s, 4))[0])
        # 32 bits a pixel, little-endian true colour, blue in the low byte.
        s.sendall(struct.pack(">B3xBBBBHHHBBB3x", 0, 32, 24, 0, 1, 255, 255, 255, 16, 8, 0))
        s.sendall(struct.pack(">BxHi", 2, 1, 0))
        s.sendall(struct.pack(">BBHHHH", 3, 0, 0, 0, width, height))
        kind, _, rectangles = struct.unpack(">BBH", recv_exactly(s, 4))
        if kind != 0:
            raise AssertionError(f"server message {kind}, not a framebuffer update")
        pixels = bytearray(width * height * 4)
        for _ in range(rectangles):
            x, y, w, h, encoding = struct.unpack(">HHHHi", recv_exactly(s, 12))
            if encoding != 0:
                raise AssertionError(f"encoding {encoding}, not raw")
            data = recv_exactly(s, w * h * 4)
            for row in range(h):
                start = ((y + row) * width + x) * 4
                pixels[start:start + w * 4] = data[row * w * 4:(row + 1) * w * 4]
    return width, height, lambda x, y: int.from_bytes(pixels[(y * width + x) * 4:][:3], "little")


class Run:
    """One scripts/run.sh, its output read as it comes."""

    def __init__(self, test, program, args=(), env=None, port=None, wrapper=()):
        self.test = test
        self.port = port if port is not None else free_port()
        unset = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")
        full_env = {k: v for k, v in os.environ.items() if k not in unset}
        full_env["TYRECALC_VNC_PORT"] = str(self.port)
        full_env.update(env or {})
        # A session of its own, as under a terminal, so that a signal to its
        # process group stands for a Ctrl+C there.
        self.process = subprocess.Popen([*wrapper, "/bin/bash", str(RUN), str(program), *args], env=full_env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
        self.out = ""
        test.addCleanup(self.kill)

    def read_until(self, pattern, seconds=STARTUP_SECONDS):
        # Straight from the pipe: a buffered reader would hide what it holds
        # from select.
        deadline = time.monotonic() + seconds
        while not re.search(pattern, self.out):
            left = deadline - time.monotonic()
            chunk = b""
            if left > 0 and select.select([self.process.stdout], [], [], left)[0]:
                chunk = os.read(self.process.stdout.fileno(), 4096)
            if not chunk:
                self.test.fail(f"no {pattern!r} in the output:\n{self.out}")
            self.out += chunk.decode()
        return re.search(pattern, self.out)

    def interrupt(self):
        """Ctrl+C in the terminal: SIGINT to the whole foreground group."""
        os.killpg(self.process.pid, signal.SIGINT)

    def finish(self, seconds=30):
        out, err = self.process.communicate(timeout=seconds)
        self.out += out.decode()
        return self.process.returncode, err.decode()

    def kill(self):
        # After a failure: whatever the run left, by process id, deepest first.
        def descendants(pid):
            out = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout
            return [d for child in map(int, out.split()) for d in (*descendants(child), child)]

        for pid in (*descendants(self.process.pid), self.process.pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.process.communicate()


class RunHeadless(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="tyrecalc-test-run."))
        self.addCleanup(shutil.rmtree, self.dir)
        self.addCleanup(kill_processes_using, self.dir)
        self.report = self.dir / "calculator.json"
        self.fake = self.dir / "calculator"
        self.fake.write_text(FAKE_CALCULATOR)
        self.fake.chmod(0o755)
        self.env = {"FAKE_REPORT": str(self.report), "TMPDIR": str(self.dir)}

    def fake_xvnc(self, text):
        bin_dir = self.dir / "bin"
        bin_dir.mkdir(exist_ok=True)
        (bin_dir / "Xvnc").write_text(text)
        (bin_dir / "Xvnc").chmod(0o755)
        self.env["PATH"] = f"{bin_dir}:{os.environ['PATH']}"
        self.env["FAKE_XVNC_REPORT"] = str(self.dir / "xvnc.json")
        return self.dir / "xvnc.json"

    def started_calculator(self):
        wait_until(self.report.exists, what="the calculator to start")
        return json.loads(self.report.read_text())

    def work_dirs(self):
        return sorted(self.dir.glob("tyrecalc-run.*"))

    def serve(self, env=None, args=(), wrapper=()):
        """A headless run up to its announcement: (run, the pids of Xvnc and
        of the window manager, the calculator's report, the password)."""
        run = Run(self, self.fake, args, {**self.env, **(env or {})}, wrapper=wrapper)
        password = run.read_until(r"Password:\s+(\S+)").group(1)
        calculator = self.started_calculator()
        servers = children(run.process.pid, "Xvnc")
        self.assertEqual(len(servers), 1, servers)
        managers = children(run.process.pid, "icewm")
        self.assertEqual(len(managers), 1, managers)
        return run, (servers[0], managers[0]), calculator, password

    def assert_all_ended(self, run, pids, work_dirs=None):
        for pid in pids:
            self.assertFalse(alive(pid), f"process {pid} is still running")
        self.assertEqual(listening(run.port), [])
        self.assertEqual(work_dirs() if work_dirs else self.work_dirs(), [])

    def test_serves_on_loopback_with_a_password_and_ends_everything(self):
        run, (xvnc, wm), calculator, password = self.serve(args=["-style", "fusion"])

        self.assertIn(f"127.0.0.1:{run.port}", run.out)
        self.assertIn(f"ssh -L {run.port}:127.0.0.1:{run.port}", run.out)
        self.assertRegex(password, r"^[A-Za-z0-9]{8}$")

        # Only the server listens on the port, and it listens nowhere else.
        self.assertEqual(listening(run.port), [(f"127.0.0.1:{run.port}", {xvnc})])
        self.assertEqual(listening(pid=xvnc), [(f"127.0.0.1:{run.port}", {xvnc})])

        # The password file is private and holds no clear text.
        cmdline = pathlib.Path(f"/proc/{xvnc}/cmdline").read_bytes().split(b"\0")
        password_file = pathlib.Path(cmdline[cmdline.index(b"-PasswordFile") + 1].decode())
        self.assertEqual(stat.S_IMODE(password_file.stat().st_mode), 0o600)
        self.assertEqual(stat.S_IMODE(password_file.parent.stat().st_mode), 0o700)
        self.assertNotIn(password.encode(), password_file.read_bytes())

        with self.subTest("the calculator runs on the server's display"):
            self.assertEqual(calculator["argv"], ["-style", "fusion"])
            self.assertEqual(calculator["env"]["QT_QPA_PLATFORM"], "xcb")
            self.assertRegex(calculator["env"]["DISPLAY"], r"^:\d+$")
            self.assertIsNone(calculator["env"]["WAYLAND_DISPLAY"])
            x_env = {**os.environ, "DISPLAY": calculator["env"]["DISPLAY"]}
            info = subprocess.run(["xdpyinfo"], env={**x_env, "XAUTHORITY": calculator["env"]["XAUTHORITY"]},
                                  capture_output=True, text=True, timeout=20)
            self.assertEqual(info.returncode, 0, info.stderr)
            x_env["XAUTHORITY"] = calculator["env"]["XAUTHORITY"]
            check = xprop(x_env, "-root", "_NET_SUPPORTING_WM_CHECK")
            manager = re.search(r"window id # (0x[0-9a-f]+)", check)
            self.assertIsNotNone(manager, check)
            self.assertRegex(xprop(x_env, manager.group(1), "_NET_WM_NAME"), r'"IceWM')
            x_env["XAUTHORITY"] = "/dev/null"
            without_cookie = subprocess.run(["xdpyinfo"], env=x_env,
                                            capture_output=True, timeout=20)
            self.assertNotEqual(without_cookie.returncode, 0)

        with self.subTest("VNC without the password is refused"):
            types, result = vnc_handshake(run.port, lambda challenge: bytes(16))
            self.assertNotIn(1, types)
            self.assertEqual(types, [2])
            self.assertEqual(result, 1)

        with self.subTest("VNC with the printed password is accepted"):
            if not shutil.which("openssl"):
                self.skipTest("no openssl for the DES answer")
            _, result = vnc_handshake(run.port, lambda challenge: vnc_auth_response(password, challenge))
            self.assertEqual(result, 0)

        # The calculator's own status is the run's.
        os.kill(calculator["pid"], signal.SIGUSR1)
        status, err = run.finish()
        self.assertEqual(status, 0, err)
        self.assert_all_ended(run, (xvnc, wm, calculator["pid"]))

    def test_the_calculators_status_is_the_runs(self):
        run, servers, calculator, _ = self.serve(env={"FAKE_STATUS": "7"})
        os.kill(calculator["pid"], signal.SIGUSR1)
        status, err = run.finish()
        self.assertEqual(status, 7, err)
        self.assert_all_ended(run, (*servers, calculator["pid"]))

    def test_interrupt_and_terminate_end_the_calculator_first_then_everything(self):
        # Ctrl+C and a closed terminal reach the whole process group; a TERM
        # from kill the script alone.
        # The script dies of the signal itself, once everything has ended.
        cases = (
            ("Ctrl+C", Run.interrupt, -signal.SIGINT),
            ("hangup", lambda run: os.killpg(run.process.pid, signal.SIGHUP), -signal.SIGHUP),
            ("TERM", lambda run: run.process.send_signal(signal.SIGTERM), -signal.SIGTERM),
        )
        for name, send, status in cases:
            with self.subTest(name):
                self.report.unlink(missing_ok=True)
                end = pathlib.Path(f"{self.report}.end")
                end.unlink(missing_ok=True)
                run, servers, calculator, _ = self.serve()
                send(run)
                self.assertEqual(run.finish(), (status, ""))
                self.assertTrue(end.exists(), "the calculator was not ended by the run")
                self.assertEqual(json.loads(end.read_text()), {"display_opened": True},
                                 "the server ended before the calculator")
                self.assert_all_ended(run, (*servers, calculator["pid"]))

    def test_kill_9_of_the_script_leaves_nothing_behind(self):
        run, servers, calculator, _ = self.serve()
        pids = (*servers, calculator["pid"])
        # Should they outlive the script, they hold its output open.
        self.addCleanup(lambda: [os.kill(pid, signal.SIGKILL) for pid in pids if alive(pid)])
        run.process.kill()
        run.process.wait()
        wait_until(lambda: not any(map(alive, pids)), seconds=10, what="the run's processes to end")
        wait_until(lambda: not self.work_dirs(), seconds=10, what="the work folder to go")
        self.assert_all_ended(run, pids)

    def test_a_failed_server_says_why_in_one_line(self):
        self.fake_xvnc(FLOODING_XVNC)
        run = Run(self, self.fake, env=self.env)
        status, err = run.finish()
        self.assertEqual(status, 1, err[:2000])
        self.assertEqual(len(err.splitlines()), 1, err[:2000])
        self.assertIn("Failed to find a socket to listen on", err)
        self.assertEqual(run.out, "")
        self.assertEqual(self.work_dirs(), [])

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("unshare"), "needs root for a mount namespace")
    def test_a_read_only_tmp(self):
        if subprocess.run(["unshare", "--mount", "--", "true"], capture_output=True).returncode != 0:
            self.skipTest("no mount namespace here (a container without CAP_SYS_ADMIN)")
        # In a mount namespace of its own, /tmp read-only; the work folder
        # goes where TMPDIR says, or nowhere.
        elsewhere = pathlib.Path(tempfile.mkdtemp(prefix="tyrecalc-test-run.", dir="/var/tmp"))
        self.addCleanup(shutil.rmtree, elsewhere)
        self.addCleanup(kill_processes_using, elsewhere)
        read_only_tmp = ["unshare", "--mount", "--propagation", "private", "--", "/bin/sh", "-c",
                         'mount --bind /tmp /tmp && mount -o remount,bind,ro /tmp && exec "$@"', "sh"]
        self.report = elsewhere / "calculator.json"
        self.fake = elsewhere / "calculator"
        self.fake.write_text(FAKE_CALCULATOR)
        self.fake.chmod(0o755)

        with self.subTest("TMPDIR elsewhere: served as ever"):
            run, servers, calculator, _ = self.serve(
                env={"TMPDIR": str(elsewhere), "FAKE_REPORT": str(self.report)}, wrapper=read_only_tmp)
            os.kill(calculator["pid"], signal.SIGUSR1)
            self.assertEqual(run.finish(), (0, ""))
            self.assert_all_ended(run, (*servers, calculator["pid"]),
                                  lambda: sorted(elsewhere.glob("tyrecalc-run.*")))

        with self.subTest("TMPDIR read-only too: one line"):
            self.report.unlink(missing_ok=True)
            run = Run(self, self.fake, env={"TMPDIR": "/tmp", "FAKE_REPORT": str(self.report)},
                      wrapper=read_only_tmp)
            status, err = run.finish()
            self.assertEqual(status, 1, err[:2000])
            self.assertEqual(len(err.splitlines()), 1, err[:2000])
            self.assertIn("work folder in /tmp", err)
            self.assertFalse(self.report.exists())

    @unittest.skipUnless(os.geteuid() == 0 and shutil.which("setpriv"), "needs root to guess as another user")
    def test_another_users_wrong_guesses_never_lock_the_owner_out(self):
        if not shutil.which("openssl"):
            self.skipTest("no openssl for the DES answer")
        run, servers, calculator, password = self.serve()
        guesses = subprocess.run(
            ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
             sys.executable, "-c", GUESSER, str(run.port), "20"],
            capture_output=True, text=True, timeout=60, cwd="/")
        self.assertEqual(guesses.returncode, 0, guesses.stderr)
        self.assertEqual(guesses.stdout.split(), ["1"] * 20, "a wrong guess was not simply refused")
        _, result = vnc_handshake(run.port, lambda challenge: vnc_auth_response(password, challenge))
        self.assertEqual(result, 0, "the owner's password was refused after another user's guesses")
        os.kill(calculator["pid"], signal.SIGUSR1)
        self.assertEqual(run.finish()[0], 0)
        self.assert_all_ended(run, (*servers, calculator["pid"]))

    def test_a_display_that_does_not_open_falls_back_to_vnc(self):
        display = next(f":{n}" for n in range(999, 2000) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
        run, servers, calculator, _ = self.serve(env={"DISPLAY": display})
        self.assertNotEqual(calculator["env"]["DISPLAY"], display)
        os.kill(calculator["pid"], signal.SIGUSR1)
        self.assertEqual(run.finish()[0], 0)
        self.assert_all_ended(run, (*servers, calculator["pid"]))

    def test_a_display_that_opens_is_used_as_it_is(self):
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x200x24"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(lambda: (xvfb.kill(), xvfb.wait(), xvfb.stdout.close()))
        x_display = ":" + xvfb.stdout.readline().strip()
        wayland = socket.socket(socket.AF_UNIX)
        self.addCleanup(wayland.close)
        wayland.bind(str(self.dir / "wayland-0"))
        cases = {
            "an X display": {"DISPLAY": x_display},
            "a Wayland socket by name": {"WAYLAND_DISPLAY": "wayland-0", "XDG_RUNTIME_DIR": str(self.dir)},
            "a Wayland socket by path": {"WAYLAND_DISPLAY": str(self.dir / "wayland-0")},
        }
        spy = self.fake_xvnc(SPY_XVNC)
        for name, display in cases.items():
            with self.subTest(name):
                self.report.unlink(missing_ok=True)
                run = Run(self, self.fake, env={**self.env, **display})
                calculator = self.started_calculator()
                for key, value in display.items():
                    if key != "XDG_RUNTIME_DIR":
                        self.assertEqual(calculator["env"][key], value)
                self.assertIsNone(calculator["env"]["QT_QPA_PLATFORM"])
                os.kill(calculator["pid"], signal.SIGUSR1)
                self.assertEqual(run.finish()[0], 0)
                self.assertFalse(spy.exists())
                self.assertNotIn("Password", run.out)

    def test_a_wayland_name_without_its_socket_falls_back_to_vnc(self):
        run, servers, calculator, _ = self.serve(env={"WAYLAND_DISPLAY": "wayland-9", "XDG_RUNTIME_DIR": str(self.dir)})
        self.assertIsNone(calculator["env"]["WAYLAND_DISPLAY"])
        os.kill(calculator["pid"], signal.SIGUSR1)
        self.assertEqual(run.finish()[0], 0)
        self.assert_all_ended(run, (*servers, calculator["pid"]))

    def test_without_the_server_programs_it_names_their_packages(self):
        empty = self.dir / "empty-bin"
        empty.mkdir()
        run = Run(self, self.fake, env={**self.env, "PATH": str(empty)})
        status, err = run.finish()
        self.assertEqual(status, 1, err)
        self.assertEqual(len(err.splitlines()), 1, err)
        for package in ("tigervnc-standalone-server", "tigervnc-tools", "xauth", "iproute2"):
            self.assertIn(package, err)
        self.assertNotIn("command not found", err)
        self.assertFalse(self.report.exists())

    def test_bad_ports_start_nothing(self):
        spy = self.fake_xvnc(SPY_XVNC)
        bad = {
            "empty": "",
            "zero": "0",
            "leading zero": "05900",
            "only zeros": "00",
            "plus sign": "+5900",
            "minus sign": "-5900",
            "leading blank": " 5900",
            "trailing blank": "5900 ",
            "trailing newline": "5900\n",
            "blank inside": "59 00",
            "one above the range": "65536",
            "five nines": "99999",
            "twenty digits": "99999999999999999999",
            "a hundred digits": "9" * 100,
            "exponent": "5e3",
            "hexadecimal": "0x170c",
            "decimal point": "5900.0",
            "letters": "vnc",
            "arithmetic": "5900+1",
            "command substitution": "$(touch pwned)",
            "fullwidth digits": "\uff15\uff19\uff10\uff10",
            "Arabic-Indic digits": "\u0665\u0669\u0660\u0660",
            "superscript two": "\u00b2",
        }
        for name, value in bad.items():
            with self.subTest(name):
                env = {**os.environ, **self.env, "TYRECALC_VNC_PORT": value, "LC_ALL": "C.UTF-8"}
                env.pop("DISPLAY", None)
                env.pop("WAYLAND_DISPLAY", None)
                result = subprocess.run(["bash", str(RUN), str(self.fake)], env=env, cwd=self.dir,
                                        capture_output=True, text=True, timeout=30)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn("TYRECALC_VNC_PORT", result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertFalse(spy.exists(), "Xvnc was started")
                self.assertFalse(self.report.exists(), "the calculator was started")
                self.assertFalse((self.dir / "pwned").exists())
                self.assertEqual(self.work_dirs(), [])

    def test_a_port_in_use_is_a_clear_error(self):
        with socket.socket() as holder:
            holder.bind(("127.0.0.1", 0))
            holder.listen()
            port = holder.getsockname()[1]
            spy = self.fake_xvnc(SPY_XVNC)
            run = Run(self, self.fake, env=self.env, port=port)
            status, err = run.finish()
            self.assertEqual(status, 1, err)
            self.assertIn(f"port {port} is already in use", err)
            self.assertEqual(run.out, "")
            self.assertFalse(spy.exists())
            self.assertEqual(listening(port), [(f"127.0.0.1:{port}", {os.getpid()})])

    def test_a_port_taken_while_the_server_starts_is_a_clear_error(self):
        # The real server, but another process takes the port just before it
        # binds, after the script's own check.
        holder = self.fake_xvnc(PORT_TAKER_XVNC.replace("REAL_XVNC", repr(shutil.which("Xvnc"))))
        run = Run(self, self.fake, env=self.env)
        status, err = run.finish()
        os.kill(int(holder.read_text()), signal.SIGTERM)
        self.assertEqual(status, 1, err)
        self.assertIn(f"port {run.port} is already in use", err)
        self.assertNotIn("Password", run.out)
        self.assertFalse(self.report.exists())
        self.assertEqual(self.work_dirs(), [])

    def test_a_server_that_is_not_where_it_should_be_is_stopped(self):
        cases = {
            "another process holds the port": ("other", "held by another program"),
            "the server listens on more than its port": ("more", "not on 127.0.0.1"),
        }
        for name, (kind, message) in cases.items():
            with self.subTest(name):
                report = self.fake_xvnc(FAKE_XVNC)
                report.unlink(missing_ok=True)
                run = Run(self, self.fake, env={**self.env, "FAKE_XVNC": kind})
                status, err = run.finish()
                fake = json.loads(report.read_text())
                if fake["helper"]:
                    os.kill(fake["helper"], signal.SIGTERM)
                self.assertEqual(status, 1, err)
                self.assertIn(message, err)
                self.assertEqual(run.out, "", "announced a server it should not have")
                self.assertFalse(self.report.exists(), "the calculator was started")
                self.assertFalse(alive(fake["pid"]), "the server was left running")
                self.assertEqual(self.work_dirs(), [])


@unittest.skipUnless(os.environ.get("TYRECALC_PROGRAM"), "TYRECALC_PROGRAM names no calculator")
class RunTheCalculator(unittest.TestCase):
    """The real window, framed by the window manager, as a viewer sees it."""

    # The window's caption and client area as the design gives them.
    CAPTION = " " * 17 + "QUELLMARSH" + " " * 41 + "courtesy of KDZ" + " " * 8
    CLIENT = (543, 556)

    def setUp(self):
        self.tmp = pathlib.Path(tempfile.mkdtemp(prefix="tyrecalc-test-run."))
        self.addCleanup(shutil.rmtree, self.tmp)
        self.addCleanup(kill_processes_using, self.tmp)

    def serve(self):
        """A run whose window the window manager has framed and focused:
        (run, its processes, the display's environment, the window's id, the
        frame's left, right, top and bottom)."""
        run = Run(self, os.environ["TYRECALC_PROGRAM"], env={"TMPDIR": str(self.tmp)})
        self.password = run.read_until(r"Password:\s+(\S+)").group(1)
        xvnc, = children(run.process.pid, "Xvnc")
        wm, = children(run.process.pid, "icewm")
        calculator, = children(run.process.pid, "tyrecalc")
        environ = dict(item.split("=", 1) for item in
                       pathlib.Path(f"/proc/{calculator}/environ").read_text().split("\0") if "=" in item)
        x_env = {**os.environ, "DISPLAY": environ["DISPLAY"], "XAUTHORITY": environ["XAUTHORITY"]}

        def window():
            tree = subprocess.run(["xwininfo", "-root", "-tree"], env=x_env, capture_output=True, text=True,
                                  timeout=20).stdout
            found = re.search(r'(0x[0-9a-f]+) .*\("tyrecalc" "tyrecalc"\)\s+543x556\+', tree)
            return found and found.group(1)

        window = wait_until(window, what="the window on the server's display")
        extents = wait_until(lambda: re.findall(r"\d+", xprop(x_env, window, "_NET_FRAME_EXTENTS").split("=")[-1]),
                             what="the window's frame")
        wait_until(lambda: int(window, 16) == int(re.search(r"(0x[0-9a-f]+|$)", xprop(
            x_env, "-root", "_NET_ACTIVE_WINDOW").split("#")[-1]).group(1) or "0", 16), what="the window's focus")
        return run, (xvnc, wm, calculator), x_env, window, tuple(map(int, extents))

    def assert_all_ended(self, run, pids):
        for pid in pids:
            self.assertFalse(alive(pid), f"process {pid} is still running")
        self.assertEqual(listening(run.port), [])
        self.assertEqual(sorted(self.tmp.glob("tyrecalc-run.*")), [])

    def geometry(self, x_env, window):
        info = subprocess.run(["xwininfo", "-id", window], env=x_env, capture_output=True, text=True,
                              timeout=20).stdout
        number = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        return number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")

    def test_the_window_manager_frames_the_window(self):
        run, pids, x_env, window, (left, right, top, bottom) = self.serve()
        width, height = self.CLIENT

        with self.subTest("the caption"):
            visible = xprop(x_env, window, "_NET_WM_VISIBLE_NAME")
            self.assertEqual(visible.split(" = ", 1)[-1].strip(), json.dumps(self.CAPTION), visible)

        with self.subTest("a border all round and a title bar on top"):
            self.assertGreater(min(left, right, bottom), 0)
            self.assertGreaterEqual(top - bottom, 16, "no room for a title bar")

        with self.subTest("the screen is the framed window, which fills it"):
            info = subprocess.run(["xdpyinfo"], env=x_env, capture_output=True, text=True, timeout=20).stdout
            screen = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", info)
            self.assertEqual(tuple(map(int, screen.groups())), (width + left + right, height + top + bottom))
            self.assertEqual(self.geometry(x_env, window), (left, top, width, height))

        with self.subTest("close, but no minimise, maximise or resize"):
            actions = set(re.findall(r"_NET_WM_ACTION_\w+", xprop(x_env, window, "_NET_WM_ALLOWED_ACTIONS")))
            self.assertIn("_NET_WM_ACTION_CLOSE", actions)
            self.assertIn("_NET_WM_ACTION_MOVE", actions)
            for action in ("MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"):
                self.assertNotIn(f"_NET_WM_ACTION_{action}", actions)

        with self.subTest("the icon, at the title bar's left end, as a viewer sees it"):
            # The icon's most vivid colour, from the icon the window offers;
            # the window manager scales the icon, so near shades count too.
            numbers = [int(n) for n in re.findall(r"\d+", xprop(
                x_env, window, "-notype", "-f", "_NET_WM_ICON", "32c", " = $0+", "_NET_WM_ICON").split("=", 1)[1])]
            self.assertEqual(numbers[:2], [32, 32])
            opaque = [argb & 0xFFFFFF for argb in numbers[2:2 + 32 * 32] if argb >> 24 == 0xFF]
            channels = lambda rgb: (rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF)
            vivid = max(opaque, key=lambda rgb: max(channels(rgb)) - min(channels(rgb)))
            near = lambda rgb: max(abs(a - b) for a, b in zip(channels(rgb), channels(vivid))) <= 12
            _, _, pixel = vnc_screen(run.port, self.password)
            title = top - bottom
            button = [pixel(x, y) for x in range(left, left + title) for y in range(bottom, top)]
            caption = [pixel(x, y) for x in range(left + title, left + width - title) for y in range(bottom, top)]
            self.assertGreaterEqual(sum(map(near, button)), 4, f"no #{vivid:06x} where the icon should be")
            self.assertEqual(sum(map(near, caption)), 0)

        with self.subTest("a drag on the frame's corner, the maximise and minimise keys keep the window"):
            corner_x, corner_y = left + width + right - 2, top + height + bottom - 2
            subprocess.run(["xdotool", "mousemove", str(corner_x), str(corner_y), "mousedown", "1",
                            "mousemove", str(corner_x - 100), str(corner_y - 100), "sleep", "0.2",
                            "mouseup", "1", "key", "alt+F10", "key", "alt+F9", "sleep", "0.5"],
                           env=x_env, check=True, timeout=20)
            self.assertEqual(self.geometry(x_env, window), (left, top, width, height))
            self.assertRegex(xprop(x_env, window, "WM_STATE"), r"window state: Normal")

        run.process.send_signal(signal.SIGTERM)
        self.assertEqual(run.finish(), (-signal.SIGTERM, ""))
        self.assert_all_ended(run, pids)

    def test_closing_through_the_window_manager_ends_the_run(self):
        def close_button(x_env, window, extents):
            # The title bar's right end, between the borders.
            left, right, top, bottom = extents
            title = top - bottom
            return ["xdotool", "mousemove", str(left + self.CLIENT[0] - title // 2), str(bottom + title // 2),
                    "click", "1"]

        cases = {
            "the close button": close_button,
            "Alt+F4": lambda *_: ["xdotool", "key", "alt+F4"],
            "the window manager's own close": lambda *_: ["icesh", "-class", "tyrecalc.tyrecalc", "close"],
        }
        for name, command in cases.items():
            with self.subTest(name):
                run, pids, x_env, window, extents = self.serve()
                subprocess.run(command(x_env, window, extents), env=x_env, check=True, timeout=20)
                self.assertEqual(run.finish(), (0, ""))
                self.assert_all_ended(run, pids)

    def test_ctrl_c_ends_the_calculator_quietly(self):
        # Before, the server died with the calculator's process group, and the
        # calculator said that its X connection broke.
        run, pids, *_ = self.serve()
        run.interrupt()
        self.assertEqual(run.finish(), (-signal.SIGINT, ""))
        self.assert_all_ended(run, pids)


if __name__ == "__main__":
    unittest.main()
