#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The scripts behind `make run`: scripts/run.sh starts the calculator where a
display opens and tells whether one does; scripts/serve.sh serves the browser
build's folder on 127.0.0.1 only, files and nothing else, prints its address,
and leaves nothing listening or running however it ends.

The site served is a small fixture folder, not the browser build: what is
under test is the server's behaviour, whatever the files. Every address used
is 127.0.0.1."""

import gzip
import http.client
import json
import os
import pathlib
import re
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
RUN = ROOT / "scripts" / "run.sh"
SERVE = ROOT / "scripts" / "serve.sh"
STARTUP_SECONDS = 30

# Reports what it was started with, then ends with status 0.
FAKE_CALCULATOR = r"""#!/usr/bin/env python3
import json, os, sys
keys = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")
with open(os.environ["FAKE_REPORT"], "w") as f:
    json.dump({"argv": sys.argv[1:], "env": {k: os.environ.get(k) for k in keys}}, f)
"""

# Stands in for busybox where nothing may start: notes that it was called.
SPY_BUSYBOX = r"""#!/bin/sh
touch "$FAKE_BUSYBOX_REPORT"
exit 1
"""

# Takes the port in a process of its own, then becomes the real busybox.
PORT_TAKER_BUSYBOX = r"""#!/usr/bin/env python3
import os, signal, socket, sys
args = sys.argv[1:]
port = int(args[args.index("-p") + 1].rsplit(":", 1)[1])
holder = socket.socket()
holder.bind(("127.0.0.1", port))
holder.listen()
pid = os.fork()
if pid == 0:
    signal.pause()
    os._exit(0)
holder.close()
with open(os.environ["FAKE_BUSYBOX_REPORT"], "w") as f:
    f.write(str(pid))
os.execv(REAL_BUSYBOX, ["busybox", *args])
"""

# Listens on its port and, as FAKE_BUSYBOX says, on one more ("more") or on
# every address ("everywhere"), and lets a process of its own hold the port
# as well ("shared"). Reports its pids.
MISPLACED_BUSYBOX = r"""#!/usr/bin/env python3
import json, os, signal, socket, sys, time
args = sys.argv[1:]
port = int(args[args.index("-p") + 1].rsplit(":", 1)[1])
kind = os.environ["FAKE_BUSYBOX"]
def listen(address, p):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
    s.bind((address, p))
    s.listen()
    return s
helper = None
if kind == "shared":
    helper = os.fork()
    if helper == 0:
        held = listen("127.0.0.1", port)
        signal.pause()
        os._exit(0)
    while not os.popen(f"ss -Hltn 'sport = :{port}'").read():
        time.sleep(0.01)
with open(os.environ["FAKE_BUSYBOX_REPORT"] + ".part", "w") as f:
    json.dump({"pid": os.getpid(), "helper": helper}, f)
os.rename(os.environ["FAKE_BUSYBOX_REPORT"] + ".part", os.environ["FAKE_BUSYBOX_REPORT"])
held = [listen("0.0.0.0" if kind == "everywhere" else "127.0.0.1", port)]
if kind == "more":
    held.append(listen("127.0.0.1", 0))
signal.pause()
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


def process_group(pgid):
    """The live processes of process group PGID."""
    members = []
    for stat in pathlib.Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except (FileNotFoundError, ProcessLookupError):
            continue
        if fields[0] != "Z" and int(fields[2]) == pgid:
            members.append(int(stat.parent.name))
    return members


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


def kill_processes_using(directory):
    """After a failure: ends, by process id, whatever a run left behind that
    names this test's own directory on its command line."""
    for proc in pathlib.Path("/proc").glob("[0-9]*"):
        try:
            if str(directory).encode() in (proc / "cmdline").read_bytes():
                os.kill(int(proc.name), signal.SIGKILL)
        except (FileNotFoundError, ProcessLookupError, PermissionError):
            pass


def request(port, method, path, headers=None, body=None):
    """(status, headers as a dict with lower-case names, body) of one request
    for PATH, sent as it is written, without any normalisation."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    try:
        connection.request(method, path, body=body, headers=headers or {})
        response = connection.getresponse()
        return response.status, {k.lower(): v for k, v in response.getheaders()}, response.read()
    finally:
        connection.close()


def tree(folder):
    """Every file under FOLDER with its bytes."""
    return {str(p.relative_to(folder)): p.read_bytes() for p in sorted(folder.rglob("*")) if p.is_file()}


class Serve:
    """One scripts/serve.sh, its output read as it comes."""

    def __init__(self, test, site, env, port=None):
        self.test = test
        self.port = port if port is not None else free_port()
        full_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        full_env["TYRECALC_PORT"] = str(self.port)
        full_env.update(env)
        # A session of its own, as under a terminal, so that a signal to its
        # process group stands for a Ctrl+C there.
        self.process = subprocess.Popen(["/bin/bash", str(SERVE), str(site)], env=full_env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
        self.out = ""
        test.addCleanup(self.kill)

    def read_until(self, pattern, seconds=STARTUP_SECONDS):
        # Straight from the pipe: a buffered reader would hide what it holds
        # from select.
        deadline = time.monotonic() + seconds
        while not re.search(pattern, self.out, re.M):
            left = deadline - time.monotonic()
            chunk = b""
            if left > 0 and select.select([self.process.stdout], [], [], left)[0]:
                chunk = os.read(self.process.stdout.fileno(), 4096)
            if not chunk:
                self.test.fail(f"no {pattern!r} in the output:\n{self.out}")
            self.out += chunk.decode()
        return re.search(pattern, self.out, re.M)

    def finish(self, seconds=30):
        out, err = self.process.communicate(timeout=seconds)
        self.out += out.decode()
        return self.process.returncode, err.decode()

    def kill(self):
        # After a failure: whatever the run left, by process id.
        for pid in (*process_group(self.process.pid), self.process.pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for pid in [p for _, pids in listening(self.port) for p in pids]:
            if pid != os.getpid():
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        self.process.communicate()


class ServeTheSite(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="tyrecalc-test-serve."))
        self.addCleanup(shutil.rmtree, self.dir)
        self.addCleanup(kill_processes_using, self.dir)
        # The site: a page, its script and module, gzipped copies of those
        # two, and a folder without an index. Beside it, what must stay out
        # of reach.
        self.site = self.make_site(self.dir / "site")
        (self.dir / "secret.txt").write_text("not for the web\n")
        self.env = {"TMPDIR": str(self.dir)}

    def make_site(self, site):
        (site / "pictures").mkdir(parents=True)
        (site / "index.html").write_text("<!doctype html><title>fixture page</title>\n")
        self.wasm = b"\0asm\1\0\0\0" + bytes(range(256)) * 64
        (site / "tyrecalc.wasm").write_bytes(self.wasm)
        (site / "tyrecalc.js").write_text("console.log('fixture');\n" * 50)
        for name in ("tyrecalc.wasm", "tyrecalc.js"):
            (site / (name + ".gz")).write_bytes(gzip.compress((site / name).read_bytes(), mtime=0))
        (site / "pictures" / "icon.png").write_bytes(b"\x89PNG\r\n\x1a\n")
        return site

    def fake_busybox(self, text):
        bin_dir = self.dir / "bin"
        bin_dir.mkdir(exist_ok=True)
        (bin_dir / "busybox").write_text(text)
        (bin_dir / "busybox").chmod(0o755)
        self.env["PATH"] = f"{bin_dir}:{os.environ['PATH']}"
        self.env["FAKE_BUSYBOX_REPORT"] = str(self.dir / "busybox.report")
        return self.dir / "busybox.report"

    def work_dirs(self):
        return sorted(self.dir.glob("tyrecalc-serve.*"))

    def serve(self):
        """A run up to its announcement: (run, the server's pid)."""
        run = Serve(self, self.site, self.env)
        run.read_until(r"Ctrl\+C")
        (server,) = {pid for _, pids in listening(run.port) for pid in pids}
        return run, server

    def assert_all_ended(self, run, server):
        self.assertEqual(process_group(server), [], "the server or one of its processes is still running")
        self.assertEqual(listening(run.port), [])
        self.assertEqual(self.work_dirs(), [])

    def test_prints_the_address_and_serves_the_folder_on_loopback_only(self):
        run, server = self.serve()
        lines = run.out.splitlines()
        self.assertIn(f"http://127.0.0.1:{run.port}/", lines)
        self.assertRegex(run.out, rf"(?m)\bssh -L {run.port}:127\.0\.0\.1:{run.port} \S+@\S+$")

        # The server alone listens on the port, and it listens nowhere else.
        self.assertEqual(listening(run.port), [(f"127.0.0.1:{run.port}", {server})])
        self.assertEqual(listening(pid=server), [(f"127.0.0.1:{run.port}", {server})])

        status, headers, body = request(run.port, "GET", "/")
        self.assertEqual(status, 200)
        self.assertEqual(body, (self.site / "index.html").read_bytes())
        self.assertTrue(headers["content-type"].startswith("text/html"), headers)

        # (path, Accept-Encoding): type, encoding, body.
        cases = {
            "module": ("/tyrecalc.wasm", "", "application/wasm", None, self.wasm),
            "module, gzipped": ("/tyrecalc.wasm", "gzip, deflate, br", "application/wasm", "gzip",
                                (self.site / "tyrecalc.wasm.gz").read_bytes()),
            "script": ("/tyrecalc.js", "identity", "text/javascript", None,
                       (self.site / "tyrecalc.js").read_bytes()),
            "script, gzipped": ("/tyrecalc.js", "gzip", "text/javascript", "gzip",
                                (self.site / "tyrecalc.js.gz").read_bytes()),
            "picture, no gzipped copy": ("/pictures/icon.png", "gzip", "image/png", None,
                                         (self.site / "pictures" / "icon.png").read_bytes()),
        }
        for name, (path, accepted, kind, encoding, content) in cases.items():
            with self.subTest(name):
                status, headers, body = request(run.port, "GET", path, {"Accept-Encoding": accepted})
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("content-type"), kind)
                self.assertEqual(headers.get("content-encoding"), encoding)
                self.assertEqual(body, content)

        # Ctrl+C in the terminal ends it all.
        os.killpg(run.process.pid, signal.SIGINT)
        status, err = run.finish()
        self.assertEqual(status, -signal.SIGINT, err)
        self.assert_all_ended(run, server)

    def test_files_only_and_nothing_outside_the_folder(self):
        run, server = self.serve()
        before = tree(self.site)
        # Each path, sent as written, would reach secret.txt beside the site
        # or list a folder; each must be refused, without the file.
        leaving = {
            "dot dot": "/../secret.txt",
            "dot dot, encoded": "/%2e%2e/secret.txt",
            "dot dot, encoded in capitals": "/%2E%2E/secret.txt",
            "dot dot, slash encoded": "/..%2fsecret.txt",
            "dot dot below a folder": "/pictures/../../secret.txt",
            "dot dot below a folder, encoded": "/pictures/%2e%2e/%2e%2e/secret.txt",
            "an absolute path": "//" + str(self.dir / "secret.txt").lstrip("/"),
            "a folder without an index": "/pictures/",
        }
        for name, path in leaving.items():
            with self.subTest(name):
                status, _, body = request(run.port, "GET", path)
                self.assertGreaterEqual(status, 400, body)
                self.assertNotIn(b"not for the web", body)
                self.assertNotIn(b"icon.png", body)
        for method in ("PUT", "POST", "DELETE"):
            with self.subTest(method):
                status, _, _ = request(run.port, method, "/index.html", body=b"written")
                self.assertGreaterEqual(status, 400)
        self.assertEqual(tree(self.site), before, "the site changed")
        self.assertEqual(request(run.port, "GET", "/pictures/icon.png")[0], 200)

    def test_interrupt_hangup_and_terminate_end_everything(self):
        # Ctrl+C and a closed terminal reach the whole process group; a TERM
        # from kill the script alone. Each time a visitor holds a connection
        # open half-way through its request, so that the server has forked a
        # process of its own for it; that ends too. The script dies of the
        # signal itself, once everything has ended.
        cases = (
            ("Ctrl+C", lambda run: os.killpg(run.process.pid, signal.SIGINT), -signal.SIGINT),
            ("hangup", lambda run: os.killpg(run.process.pid, signal.SIGHUP), -signal.SIGHUP),
            ("TERM", lambda run: run.process.send_signal(signal.SIGTERM), -signal.SIGTERM),
        )
        for name, send, expected in cases:
            with self.subTest(name):
                run, server = self.serve()
                with socket.create_connection(("127.0.0.1", run.port)) as visitor:
                    visitor.sendall(b"GET / HTTP/1.1\r\n")
                    wait_until(lambda: len(process_group(server)) > 1, what="the server to fork for the visitor")
                    send(run)
                    status, err = run.finish()
                    self.assertEqual(status, expected, err)
                    self.assert_all_ended(run, server)

    def test_kill_9_of_the_script_takes_the_server_with_it(self):
        run, server = self.serve()
        run.process.kill()
        run.process.wait()
        wait_until(lambda: not alive(server), seconds=10, what="the server to end")
        self.assertEqual(listening(run.port), [])

    def test_bad_ports_start_nothing(self):
        spy = self.fake_busybox(SPY_BUSYBOX)
        bad = {
            "empty": "",
            "zero": "0",
            "leading zero": "08080",
            "only zeros": "00",
            "plus sign": "+8080",
            "minus sign": "-8080",
            "leading blank": " 8080",
            "trailing blank": "8080 ",
            "trailing newline": "8080\n",
            "blank inside": "80 80",
            "one above the range": "65536",
            "five nines": "99999",
            "twenty digits": "99999999999999999999",
            "a hundred digits": "9" * 100,
            "exponent": "8e3",
            "hexadecimal": "0x1f90",
            "decimal point": "8080.0",
            "letters": "http",
            "arithmetic": "8080+1",
            "command substitution": "$(touch pwned)",
            "fullwidth digits": "\uff18\uff10\uff18\uff10",
            "Arabic-Indic digits": "\u0668\u0660\u0668\u0660",
            "superscript two": "\u00b2",
        }
        cases = {name: ({"TYRECALC_PORT": value}, "TYRECALC_PORT") for name, value in bad.items()}
        for name, (setting, named) in cases.items():
            with self.subTest(name):
                env = {k: v for k, v in os.environ.items() if k != "TYRECALC_PORT"}
                env.update(self.env, **setting, LC_ALL="C.UTF-8")
                result = subprocess.run(["bash", str(SERVE), str(self.site)], env=env, cwd=self.dir,
                                        capture_output=True, text=True, timeout=30)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn(named, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertFalse(spy.exists(), "the server was started")
                self.assertFalse((self.dir / "pwned").exists())
                self.assertEqual(self.work_dirs(), [])

    def test_a_port_in_use_is_a_clear_error(self):
        with socket.socket() as holder:
            holder.bind(("127.0.0.1", 0))
            holder.listen()
            port = holder.getsockname()[1]
            spy = self.fake_busybox(SPY_BUSYBOX)
            run = Serve(self, self.site, self.env, port=port)
            status, err = run.finish()
            self.assertEqual(status, 1, err)
            self.assertEqual(err, f"serve: port {port} is already in use; choose another, "
                             f"e.g. TYRECALC_PORT=8081 make run\n")
            self.assertEqual(run.out, "")
            self.assertFalse(spy.exists())
            self.assertEqual(listening(port), [(f"127.0.0.1:{port}", {os.getpid()})])

    def test_a_port_taken_while_the_server_starts_is_a_clear_error(self):
        # The real server, but another process takes the port just before it
        # binds, after the script's own check.
        holder = self.fake_busybox(PORT_TAKER_BUSYBOX.replace("REAL_BUSYBOX", repr(shutil.which("busybox"))))
        run = Serve(self, self.site, self.env)
        status, err = run.finish()
        os.kill(int(holder.read_text()), signal.SIGTERM)
        self.assertEqual(status, 1, err)
        # Debian 12's BusyBox fails to bind; Debian 13's binds beside the
        # holder, which the script then finds sharing the port.
        self.assertRegex(err, rf"port {run.port} is (already in use|held by another program .* "
                              r"as well as this run's server)")
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertEqual(run.out, "")
        self.assertEqual(self.work_dirs(), [])

    def test_a_server_that_is_not_where_it_should_be_is_stopped(self):
        cases = {
            "on every address": ("everywhere", "not on 127.0.0.1"),
            "on more than its port": ("more", "not on 127.0.0.1"),
            "with another process on its port": ("shared", "held by another program"),
        }
        for name, (kind, message) in cases.items():
            with self.subTest(name):
                report = self.fake_busybox(MISPLACED_BUSYBOX)
                report.unlink(missing_ok=True)
                run = Serve(self, self.site, {**self.env, "FAKE_BUSYBOX": kind})
                status, err = run.finish()
                fake = json.loads(report.read_text())
                if fake["helper"] and alive(fake["helper"]):
                    os.kill(fake["helper"], signal.SIGTERM)
                self.assertEqual(status, 1, err)
                self.assertIn(message, err)
                self.assertEqual(run.out, "", "announced a server it should not have")
                self.assertFalse(alive(fake["pid"]), "the server was left running")
                self.assertEqual(self.work_dirs(), [])

    def test_what_it_will_not_serve_and_what_it_lacks(self):
        # Each: how to spoil a fresh site or setting, and what the one line
        # names.
        def no_index(site, env):
            (site / "index.html").unlink()

        def scripts(site, env):
            (site / "cgi-bin").mkdir()

        def no_busybox(site, env):
            bin_dir = site.parent / "only-bin"
            bin_dir.mkdir()
            for tool in ("realpath", "mktemp", "ss", "setsid", "setpriv", "rm", "cat"):
                (bin_dir / tool).symlink_to(shutil.which(tool))
            env["PATH"] = str(bin_dir)

        cases = {
            "a folder without a page": (no_index, "make web"),
            "a folder with scripts the server would run": (scripts, "cgi-bin"),
            "no busybox": (no_busybox, "busybox"),
        }
        for number, (name, (spoil, named)) in enumerate(cases.items()):
            with self.subTest(name):
                site, env = self.make_site(self.dir / f"case{number}" / "site"), dict(self.env)
                spoil(site, env)
                run = Serve(self, site, env)
                status, err = run.finish()
                self.assertEqual(status, 1, err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn(named, err)
                self.assertNotIn("command not found", err)
                self.assertEqual(run.out, "")
                self.assertEqual(self.work_dirs(), [])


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
