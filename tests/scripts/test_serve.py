#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""scripts/serve.sh, the page's server where `make run` finds no display, tried
as another account on the same machine would try it; scripts/publish-site.sh,
which puts a new build of the site in place under it; and the first steps of
`make run` itself.

Run as root, the test makes two accounts of its own and removes them at the
end: the owner, who serves the site, and a visitor, who attacks it. Without
root the owner is the account running the test, and each case that needs a
visitor is skipped, saying so.

Each case serves a small fixture site, written under umask 000 and published
with scripts/publish-site.sh as `make web` would. Every address used is on
the loopback (127.0.0.1, [::1]); every loop of requests is bounded in count
and time. Measured figures go to standard error as "figure: ..." lines."""

import base64
import gzip
import hashlib
import json
import os
import pathlib
import pwd
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SERVE = ROOT / "scripts" / "serve.sh"
PUBLISH = ROOT / "scripts" / "publish-site.sh"
QUIETLY = ROOT / "scripts" / "quietly.sh"
STARTUP_SECONDS = 30
# Debian's, which the visitor's account can run.
VISITOR_PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable

# The accounts, made in setUpModule where the test may.
OWNER = VISITOR = None
NO_VISITOR = "needs root, to make a second account"
HAS_IPV6_LOOPBACK = False

# The fixture site's inline script and style, whose hashes the content
# security policy must name.
INLINE_SCRIPT = "window.fixture = 1;"
INLINE_STYLE = "body { margin: 0 }"
INLINE_HANDLER = "event.preventDefault()"
INDEX = (f"<!doctype html><html><head><title>fixture page</title><style>{INLINE_STYLE}</style>"
         f"<link rel=stylesheet href=tyrecalc.css></head><body><canvas oncontextmenu=\"{INLINE_HANDLER}\"></canvas>"
         f"<script>{INLINE_SCRIPT}</script><script type=module src=tyrecalc.js></script></body></html>\n")
WASM = b"\0asm\1\0\0\0" + bytes(range(256)) * 64
# Each file of the fixture site and the media type it must go out with: the
# registered types of the files the page is made of, and
# application/octet-stream for what is none of those.
FILES = {
    "index.html": (INDEX.encode(), "text/html"),
    "tyrecalc.css": (b"body { color: black }\n" * 20, "text/css"),
    "tyrecalc.js": (b"console.log('fixture');\n" * 50, "text/javascript"),
    "core.js": (b"export const core = 1;\n" * 40, "text/javascript"),
    "core.wasm": (WASM, "application/wasm"),
    "sw.js": (b"self.addEventListener('fetch', () => {});\n", "text/javascript"),
    "tyrecalc.webmanifest": (b'{"name": "fixture"}\n', "application/manifest+json"),
    "font.woff2": (b"wOF2" + bytes(60), "font/woff2"),
    "background.jpg": (b"\xff\xd8\xff\xe0" + bytes(60), "image/jpeg"),
    "icon-192.png": (b"\x89PNG\r\n\x1a\n" + bytes(60), "image/png"),
    "pictures/icon.png": (b"\x89PNG\r\n\x1a\n", "image/png"),
    "LICENSE": (b"no extension\n", "application/octet-stream"),
    "data.unknown": (b"\x01\x02\x03", "application/octet-stream"),
}
GZIPPED = ("index.html", "tyrecalc.css", "tyrecalc.js", "core.js", "core.wasm", "sw.js")

# A program where a server that runs programs would run it: it leaves a mark
# and answers with a figure that its own text does not hold.
PROGRAM = "#!/bin/sh\ntouch \"$0.ran\"\nprintf 'Content-Type: text/plain\\r\\n\\r\\nRAN %s\\n' $((6 * 7))\n"
PROGRAM_OUTPUT = b"RAN 42"

# Opens COUNT connections to the port, sends each a request line and then a
# header line every EVERY seconds, and reports, after LIMIT seconds or once
# the server has answered or closed every one, how long the longest lasted.
SLOW_VISITOR = r"""
import json, selectors, socket, sys, time
port, count, every, limit = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
start = time.monotonic()
sel = selectors.DefaultSelector()
opened = refused = 0
lasted = []
for _ in range(count):
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=5)
        s.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n" % port)
        s.setblocking(False)
        sel.register(s, selectors.EVENT_READ, time.monotonic())
        opened += 1
    except OSError:
        refused += 1
print("open", flush=True)
def end(key):
    lasted.append(time.monotonic() - key.data)
    sel.unregister(key.fileobj)
    key.fileobj.close()
next_line = time.monotonic() + every
while sel.get_map() and time.monotonic() - start < limit:
    for key, _ in sel.select(timeout=max(0, next_line - time.monotonic())):
        end(key)
    if time.monotonic() >= next_line:
        next_line += every
        for key in list(sel.get_map().values()):
            try:
                key.fileobj.send(b"X-Slow: 1\r\n")
            except OSError:
                end(key)
print(json.dumps({"opened": opened, "refused": refused, "still_open": len(sel.get_map()),
                  "longest": max(lasted, default=0), "seconds": time.monotonic() - start}), flush=True)
"""

# Listens on [::1]:PORT (with SO_REUSEPORT where asked) and says whether it
# could; with "hold", holds the port until its input closes.
V6_TAKER = r"""
import socket, sys
port, reuse, hold = int(sys.argv[1]), sys.argv[2] == "reuse", sys.argv[3] == "hold"
s = socket.socket(socket.AF_INET6)
if reuse:
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
try:
    s.bind(("::1", port))
    s.listen()
except OSError as e:
    print("refused", e.errno, flush=True)
    sys.exit(0)
print("listening", flush=True)
if hold:
    sys.stdin.read()
"""

# Stands in for nginx where nothing may start: notes that it was called.
SPY_NGINX = r"""#!/bin/sh
touch "$FAKE_NGINX_REPORT"
exit 1
"""

# Takes the port in a process of its own, then becomes the real nginx.
PORT_TAKER_NGINX = r"""#!/usr/bin/env python3
import os, signal, socket, sys
port = int(os.environ["TYRECALC_PORT"])
holder = socket.socket()
holder.bind(("127.0.0.1", port))
holder.listen()
pid = os.fork()
if pid == 0:
    signal.pause()
    os._exit(0)
holder.close()
with open(os.environ["FAKE_NGINX_REPORT"], "w") as f:
    f.write(str(pid))
os.execv(REAL_NGINX, ["nginx", *sys.argv[1:]])
"""

# Listens where the real server would (and on one more port: "more"), or on
# every address ("everywhere"), and lets a process of its own hold the port
# as well ("shared"). Reports its pids.
MISPLACED_NGINX = r"""#!/usr/bin/env python3
import json, os, signal, socket, sys, time
port = int(os.environ["TYRECALC_PORT"])
kind = os.environ["FAKE_NGINX"]
v6 = os.environ["FAKE_NGINX_V6"] == "1"
def listen(family, address, p):
    s = socket.socket(family)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
    if family == socket.AF_INET6:
        s.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 1)
    s.bind((address, p))
    s.listen()
    return s
helper = None
if kind == "shared":
    helper = os.fork()
    if helper == 0:
        held = listen(socket.AF_INET, "127.0.0.1", port)
        signal.pause()
        os._exit(0)
    while not os.popen(f"ss -Hltn 'sport = :{port}'").read():
        time.sleep(0.01)
with open(os.environ["FAKE_NGINX_REPORT"] + ".part", "w") as f:
    json.dump({"pid": os.getpid(), "helper": helper}, f)
os.rename(os.environ["FAKE_NGINX_REPORT"] + ".part", os.environ["FAKE_NGINX_REPORT"])
everywhere = kind == "everywhere"
held = [listen(socket.AF_INET, "0.0.0.0" if everywhere else "127.0.0.1", port)]
if v6:
    held.append(listen(socket.AF_INET6, "::" if everywhere else "::1", port))
if kind == "more":
    held.append(listen(socket.AF_INET, "127.0.0.1", 0))
signal.pause()
"""


def figure(text):
    print(f"figure: {text}", file=sys.stderr, flush=True)


def make_account(name):
    subprocess.run(["useradd", "--system", "--user-group", "--no-create-home", "--home-dir", "/nonexistent",
                    "--shell", "/usr/sbin/nologin", name], check=True, capture_output=True)
    unittest.addModuleCleanup(remove_account, name)
    return pwd.getpwnam(name)


def remove_account(name):
    uid = pwd.getpwnam(name).pw_uid
    for pid in processes_of(uid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    wait_until(lambda: not processes_of(uid), seconds=10, what=f"{name}'s processes to end")
    subprocess.run(["userdel", name], check=True, capture_output=True)


def setUpModule():
    global OWNER, VISITOR, NO_VISITOR, HAS_IPV6_LOOPBACK
    try:
        HAS_IPV6_LOOPBACK = any(line.split()[0] == "0" * 31 + "1"
                                for line in pathlib.Path("/proc/net/if_inet6").read_text().splitlines())
    except FileNotFoundError:
        pass
    if os.geteuid() == 0 and shutil.which("useradd") and shutil.which("userdel"):
        tag = f"{os.getpid() % 100000:05d}"
        OWNER = make_account(f"tyrecalc-owner-{tag}")
        VISITOR = make_account(f"tyrecalc-visitor-{tag}")
        NO_VISITOR = None
    elif os.geteuid() == 0:
        NO_VISITOR = "no useradd and userdel here, to make a second account"


def needs_visitor(test):
    def wrapped(self):
        if VISITOR is None:
            self.skipTest(NO_VISITOR)
        return test(self)
    wrapped.__name__ = test.__name__
    wrapped.__doc__ = test.__doc__
    return wrapped


def as_user(user):
    """Popen arguments that run a process as USER (None: as this one)."""
    if user is None:
        return {}
    return {"user": user.pw_uid, "group": user.pw_gid, "extra_groups": []}


def processes_of(uid):
    """The live processes whose real user is UID."""
    found = []
    for status in pathlib.Path("/proc").glob("[0-9]*/status"):
        try:
            text = status.read_text()
        except (FileNotFoundError, ProcessLookupError):
            continue
        fields = dict(line.split(":", 1) for line in text.splitlines() if ":" in line)
        if int(fields["Uid"].split()[0]) == uid and not fields["State"].strip().startswith("Z"):
            found.append(int(status.parent.name))
    return found


def free_port():
    # A port free on both loopbacks.
    for _ in range(50):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        if not listening(port):
            return port
    raise RuntimeError("no free port")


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
    return sorted(found)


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


def exchange(port, request, address="127.0.0.1", timeout=5):
    """(status, headers as a dict with lower-case names, body) of REQUEST's
    bytes sent as they are on one connection, read until the server closes
    it."""
    family = socket.AF_INET6 if ":" in address else socket.AF_INET
    with socket.socket(family) as s:
        s.settimeout(timeout)
        s.connect((address, port))
        s.sendall(request)
        chunks = []
        while True:
            try:
                chunk = s.recv(65536)
            except ConnectionResetError:
                break
            if not chunk:
                break
            chunks.append(chunk)
    head, _, body = b"".join(chunks).partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    if not lines[0].startswith("HTTP/"):
        return None, {}, b""
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        name = name.strip().lower()
        headers[name] = headers[name] + ", " + value.strip() if name in headers else value.strip()
    return int(lines[0].split()[1]), headers, body


def fetch(port, path="/", method="GET", headers=None, host=None, address="127.0.0.1", body=b"", timeout=5):
    """One request for PATH, as written, with Connection: close; Host is
    127.0.0.1:PORT unless HOST says otherwise (False: none)."""
    lines = [f"{method} {path} HTTP/1.1"]
    if host is not False:
        lines.append(f"Host: {f'127.0.0.1:{port}' if host is None else host}")
    lines += [f"{k}: {v}" for k, v in (headers or {}).items()]
    lines.append("Connection: close")
    request = ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1") + body
    return exchange(port, request, address=address, timeout=timeout)


def csp_hash(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def tree(folder):
    """Every file under FOLDER with its bytes."""
    return {str(p.relative_to(folder)): p.read_bytes() for p in sorted(folder.rglob("*")) if p.is_file()}


class Serve:
    """One run of ARGV (scripts/serve.sh, or make running it), as OWNER, in a
    session of its own as under a terminal, so that a signal to its process
    group stands for a Ctrl+C there; its output read as it comes. A stop
    (Ctrl+Z) needs a parent in the same session, as a shell is: with
    SESSION false, it is a process group of this one's session."""

    def __init__(self, test, argv, env, port, session=True):
        self.test = test
        self.port = port
        full_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
        full_env["TYRECALC_PORT"] = str(port)
        full_env.update(env)
        self.process = subprocess.Popen(argv, env=full_env, cwd=test.dir, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, **as_user(OWNER),
                                        **({"start_new_session": True} if session else {"process_group": 0}))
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
                try:
                    self.process.wait(timeout=10)
                    err = self.process.stderr.read().decode()
                except subprocess.TimeoutExpired:
                    err = "(still running)"
                raise AssertionError(f"no {pattern!r} in the output:\n{self.out}\n{err}")
            self.out += chunk.decode()

    def finish(self, seconds=30):
        out, err = self.process.communicate(timeout=seconds)
        self.out += out.decode()
        return self.process.returncode, err.decode()

    def kill(self):
        # After a failure: whatever the run left, by process id.
        leftovers = processes_of(OWNER.pw_uid) if OWNER else [self.process.pid]
        leftovers += [p for _, pids in listening(self.port) for p in pids if p != os.getpid()]
        for pid in leftovers:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.process.communicate()


class ServeCase(unittest.TestCase):
    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="tyrecalc-test-serve.", dir="/tmp" if OWNER else None))
        self.addCleanup(shutil.rmtree, self.dir)
        self.give(self.dir)
        self.env = {"TMPDIR": str(self.dir)}
        # What must stay out of reach, beside the site: the owner's own file,
        # which the owner alone may read.
        self.secret = self.dir / "secret.txt"
        self.secret.write_text("not for the web\n")
        self.secret.chmod(0o600)
        self.give(self.secret)
        self.site = self.make_site(self.dir / "site")
        # serve.sh, where the owner can read it whatever the checkout's modes.
        self.serve_script = self.dir / "serve.sh"
        shutil.copy(SERVE, self.serve_script)
        self.serve_script.chmod(0o755)

    def give(self, path, user=None):
        """PATH and all under it to USER (the owner)."""
        user = user or OWNER
        if user is None:
            return
        os.chown(path, user.pw_uid, user.pw_gid, follow_symlinks=False)
        if path.is_dir() and not path.is_symlink():
            for folder, folders, files in os.walk(path):
                for name in folders + files:
                    os.chown(os.path.join(folder, name), user.pw_uid, user.pw_gid, follow_symlinks=False)

    def owner_run(self, argv, **kw):
        return subprocess.run(argv, capture_output=True, text=True, timeout=60, cwd=self.dir, **as_user(OWNER), **kw)

    def make_site(self, site, extra=None, text=None):
        """The fixture site at SITE, written under umask 000 as a stage and
        published; EXTRA(stage) may add to it first."""
        stage = site.parent / (site.name + ".new")
        site.parent.mkdir(parents=True, exist_ok=True)
        old_umask = os.umask(0)
        try:
            for name, (content, _) in FILES.items():
                path = stage / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_bytes(content if text is None or name != "index.html" else text.encode())
            for name in GZIPPED:
                (stage / (name + ".gz")).write_bytes(gzip.compress((stage / name).read_bytes(), 9, mtime=0))
            (stage / ".hidden").write_text("a hidden file\n")
            if extra:
                extra(stage)
        finally:
            os.umask(old_umask)
        self.give(site.parent)
        result = self.owner_run(["bash", str(PUBLISH), str(stage), str(site)])
        self.assertEqual(result.returncode, 0, result.stderr)
        return site

    def serve(self, site=None, env=None, argv=None, session=True):
        """A run up to its announcement: (run, the server's pid). A port
        found free may be taken by another program before the server binds
        it; then another port."""
        for attempt in range(3):
            run = Serve(self, argv or ["bash", str(self.serve_script), str(site or self.site)],
                        {**self.env, **(env or {})}, free_port(), session)
            try:
                run.read_until(r"Ctrl\+C")
                break
            except AssertionError as error:
                if attempt == 2 or "is already in use" not in str(error):
                    raise
        (server,) = {pid for _, pids in listening(run.port) for pid in pids}
        return run, server

    def work_dirs(self):
        return sorted(self.dir.glob("tyrecalc-serve.*"))

    def owners_processes(self, *pids):
        """What is left running of the owner's (with no account of its own:
        of PIDS)."""
        if OWNER:
            return processes_of(OWNER.pw_uid)
        return [p for p in pids if alive(p)]


class Attacks(ServeCase):
    """The attacks that a second account on the machine can make, and what
    the page's server must do about each."""

    @needs_visitor
    def test_slow_connections_from_another_user_tie_nothing_up(self):
        run, server = self.serve()
        before = len(self.owners_processes(run.process.pid, server))
        visitor = subprocess.Popen([VISITOR_PYTHON, "-c", SLOW_VISITOR, str(run.port), "500", "2", "30"],
                                   stdout=subprocess.PIPE, text=True, cwd="/", **as_user(VISITOR))
        self.addCleanup(lambda: (visitor.kill(), visitor.communicate()))
        self.assertEqual(visitor.stdout.readline(), "open\n")
        # The owner's page answers, each time within a second, while the
        # visitor's connections are open.
        took = []
        counts = []
        for pause in (0.5, 2, 3):
            time.sleep(pause)
            start = time.monotonic()
            status, _, body = fetch(run.port, "/", timeout=1)
            took.append(time.monotonic() - start)
            self.assertEqual((status, body), (200, INDEX.encode()))
            counts.append(len(self.owners_processes(run.process.pid, server)))
        out, _ = visitor.communicate(timeout=60)
        report = json.loads(out)
        figure(f"500 slow connections: {report['opened']} opened, {report['refused']} refused; the owner's "
               f"processes {before} before, at most {max(counts)} during; the owner's fetches took "
               f"{', '.join(f'{t * 1000:.0f} ms' for t in took)}; the longest slow connection lasted "
               f"{report['longest']:.1f} s, {report['still_open']} still open after {report['seconds']:.0f} s")
        self.assertEqual(report["opened"], 500, report)
        # No process for each connection, and none held past the deadline for
        # its headers, although each sent a line every 2 s.
        self.assertLessEqual(max(counts), before)
        self.assertEqual(report["still_open"], 0, report)
        self.assertLess(report["longest"], 20, report)

    @needs_visitor
    def test_the_port_on_ipv6_loopback_is_held(self):
        if not HAS_IPV6_LOOPBACK:
            self.skipTest("no IPv6 loopback here")
        run, server = self.serve()
        self.assertEqual(listening(run.port), [(f"127.0.0.1:{run.port}", {server}), (f"[::1]:{run.port}", {server})])
        for reuse in ("plain", "reuse"):
            with self.subTest(f"the visitor listens on [::1], {reuse}"):
                taker = subprocess.run([VISITOR_PYTHON, "-c", V6_TAKER, str(run.port), reuse, "try"],
                                       capture_output=True, text=True, timeout=10, **as_user(VISITOR))
                self.assertTrue(taker.stdout.startswith("refused"), taker.stdout + taker.stderr)
        # What a browser reaches as localhost over IPv6 is this page.
        status, _, body = fetch(run.port, "/", address="::1", host=f"localhost:{run.port}")
        self.assertEqual((status, body), (200, INDEX.encode()))

    @needs_visitor
    def test_a_port_that_another_user_holds_on_ipv6_is_in_use(self):
        if not HAS_IPV6_LOOPBACK:
            self.skipTest("no IPv6 loopback here")
        port = free_port()
        taker = subprocess.Popen([VISITOR_PYTHON, "-c", V6_TAKER, str(port), "plain", "hold"],
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, **as_user(VISITOR))
        self.addCleanup(lambda: (taker.kill(), taker.communicate()))
        self.assertEqual(taker.stdout.readline(), "listening\n")
        run = Serve(self, ["bash", str(self.serve_script), str(self.site)], self.env, port)
        status, err = run.finish()
        self.assertEqual(status, 1, err)
        self.assertEqual(err, f"serve: port {port} is already in use; choose another, "
                         f"e.g. TYRECALC_PORT=8081 make run\n")
        self.assertEqual(run.out, "")
        self.assertEqual(listening(port), [(f"[::1]:{port}", {taker.pid})])

    def test_only_its_own_host_names(self):
        run, server = self.serve()
        port = run.port
        # Host header (False: none): whether the page is sent.
        cases = {
            "127.0.0.1 and the port": (f"127.0.0.1:{port}", True),
            "localhost and the port": (f"localhost:{port}", True),
            "a name of another site, rebound to this address": (f"attacker.example:{port}", False),
            "another site's name without a port": ("attacker.example", False),
            "localhost without the port": ("localhost", False),
            "localhost on another port": (f"localhost:{port + 1}", False),
            "a name that only starts like localhost": (f"localhost.attacker.example:{port}", False),
            "a name that ends like localhost": (f"evil-localhost:{port}", False),
            "an empty Host": ("", False),
            "no Host at all": (False, False),
        }
        for name, (host, served) in cases.items():
            with self.subTest(name):
                status, headers, body = fetch(port, "/", host=host)
                if served:
                    self.assertEqual((status, body), (200, INDEX.encode()))
                else:
                    self.assertGreaterEqual(status, 400)
                    self.assertNotIn(b"fixture page", body)
        with self.subTest("two Host headers"):
            status, _, body = fetch(port, "/", headers={"Host": "attacker.example"})
            self.assertGreaterEqual(status, 400)
            self.assertNotIn(b"fixture page", body)
        with self.subTest("another site's name in the request line"):
            status, _, body = fetch(port, "http://attacker.example/")
            self.assertGreaterEqual(status, 400)
            self.assertNotIn(b"fixture page", body)

    def test_what_is_sent(self):
        run, server = self.serve()
        port = run.port
        # Every answer, a refusal too.
        for name, path in {"the page": "/", "a file that is not there": "/missing.js"}.items():
            with self.subTest(f"headers of {name}"):
                status, headers, _ = fetch(port, path)
                self.assertEqual(headers.get("x-content-type-options"), "nosniff")
                self.assertEqual(headers.get("referrer-policy"), "no-referrer")
                self.assertEqual(headers.get("cache-control"), "no-cache")
                policy = {}
                for directive in headers.get("content-security-policy", "").split(";"):
                    words = directive.split()
                    if words:
                        policy[words[0]] = set(words[1:])
                self.assertEqual(policy.get("default-src"), {"'self'"})
                self.assertEqual(policy.get("script-src"), {"'self'", "'wasm-unsafe-eval'", csp_hash(INLINE_SCRIPT),
                                                            "'unsafe-hashes'", csp_hash(INLINE_HANDLER)})
                self.assertEqual(policy.get("style-src"), {"'self'", csp_hash(INLINE_STYLE)})
                self.assertEqual(policy.get("frame-ancestors"), {"'none'"})
                self.assertEqual(policy.get("object-src"), {"'none'"})
        for name, (content, kind) in FILES.items():
            with self.subTest(f"the type of {name}"):
                status, headers, body = fetch(port, "/" + name)
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("content-type", "").split(";")[0], kind)
                self.assertNotIn("content-encoding", headers)
                self.assertEqual(body, content)
        # (file, Accept-Encoding): whether the gzipped copy goes out.
        cases = {
            "gzip taken": ("tyrecalc.js", "gzip, deflate, br", True),
            "gzip alone": ("core.wasm", "gzip", True),
            "gzip refused by q=0": ("core.wasm", "gzip;q=0, identity", False),
            "gzip refused by q=0, with a blank": ("tyrecalc.js", "gzip; q=0", False),
            "identity only": ("tyrecalc.js", "identity", False),
            "no Accept-Encoding": ("index.html", None, False),
        }
        for name, (file, accepted, gzipped) in cases.items():
            with self.subTest(name):
                asked = {"Accept-Encoding": accepted} if accepted else {}
                status, headers, body = fetch(port, "/" + file, headers=asked)
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("content-type", "").split(";")[0], FILES[file][1])
                self.assertIn("accept-encoding", headers.get("vary", "").lower())
                self.assertEqual(headers.get("content-encoding"), "gzip" if gzipped else None)
                self.assertEqual(body, gzip.compress(FILES[file][0], 9, mtime=0) if gzipped else FILES[file][0])
        for file in ("core.wasm", "tyrecalc.js", "index.html"):
            with self.subTest(f"a range of {file}"):
                status, headers, body = fetch(port, "/" + file, headers={"Range": "bytes=4-11"})
                self.assertEqual(status, 206)
                self.assertEqual(headers.get("content-type", "").split(";")[0], FILES[file][1])
                self.assertEqual(headers.get("content-range"), f"bytes 4-11/{len(FILES[file][0])}")
                self.assertEqual(body, FILES[file][0][4:12])
        for file in ("index.html", "core.wasm"):
            with self.subTest(f"HEAD of {file}"):
                status, headers, body = fetch(port, "/" + file, method="HEAD")
                self.assertEqual(status, 200)
                self.assertEqual(headers.get("content-length"), str(len(FILES[file][0])))
                self.assertEqual(body, b"", "HEAD sent a body")

    def test_no_page_may_make_functions_from_strings(self):
        # The page needs WebAssembly, never eval, whatever files it holds.
        site = self.make_site(self.dir / "qt" / "site", extra=lambda stage: (stage / "qtloader.js").write_text("\n"))
        for name, path in {"a page with an old loader": site, "the page": self.site}.items():
            with self.subTest(name):
                run, server = self.serve(path)
                _, headers, _ = fetch(run.port, "/")
                script_src = re.search(r"script-src ([^;]*)", headers["content-security-policy"]).group(1).split()
                self.assertNotIn("'unsafe-eval'", script_src)
                self.assertIn("'wasm-unsafe-eval'", script_src)

    def test_no_path_leaves_the_folder_or_finds_what_is_hidden(self):
        run, server = self.serve()
        # Each path, sent as written, would reach secret.txt beside the site,
        # list a folder or send a hidden file; each must be refused.
        cases = {
            "dot dot": "/../secret.txt",
            "dot dot, encoded": "/%2e%2e/secret.txt",
            "dot dot, encoded in capitals": "/%2E%2E/secret.txt",
            "dot dot, encoded twice": "/%252e%252e/secret.txt",
            "dot dot, slash encoded": "/..%2fsecret.txt",
            "dot dot below a folder": "/pictures/../../secret.txt",
            "dot dot below a folder, encoded": "/pictures/%2e%2e/%2e%2e/secret.txt",
            "dot dot, backslashes": "/..\\secret.txt",
            "dot dot below a folder, backslashes": "/pictures\\..\\..\\secret.txt",
            "dot dot, overlong UTF-8": "/%c0%ae%c0%ae/secret.txt",
            "dot dot, overlong UTF-8 slash": "/..%c0%afsecret.txt",
            "a NUL byte": "/index.html%00.png",
            "a path over 8 kB": "/" + "a/" * 4200 + "../" * 4200 + "secret.txt",
            "an absolute path": "//" + str(self.secret).lstrip("/"),
            "a folder without an index": "/pictures/",
            "a hidden file": "/.hidden",
            "a hidden file, encoded": "/%2ehidden",
        }
        for name, path in cases.items():
            with self.subTest(name):
                status, _, body = fetch(run.port, path)
                self.assertGreaterEqual(status or 400, 400, body)
                self.assertNotIn(b"not for the web", body)
                self.assertNotIn(b"icon.png", body)
                self.assertNotIn(b"a hidden file", body)
        self.assertEqual(fetch(run.port, "/pictures/icon.png")[0], 200)

    def test_only_get_and_head_and_no_body(self):
        run, server = self.serve()
        before = tree(self.site)
        for method in ("PUT", "POST", "DELETE", "PATCH", "OPTIONS", "TRACE", "PROPFIND", "MKCOL"):
            with self.subTest(method):
                status, _, body = fetch(run.port, "/index.html", method=method, body=b"written",
                                        headers={"Content-Length": "7"})
                self.assertGreaterEqual(status, 400)
                self.assertNotIn(b"written", body)
        with self.subTest("a GET with a body"):
            status, _, body = fetch(run.port, "/index.html", body=b"written", headers={"Content-Length": "7"})
            self.assertGreaterEqual(status, 400)
        with self.subTest("a GET with a chunked body"):
            status, _, _ = fetch(run.port, "/index.html", body=b"7\r\nwritten\r\n0\r\n\r\n",
                                 headers={"Transfer-Encoding": "chunked"})
            self.assertGreaterEqual(status, 400)
        self.assertEqual(tree(self.site), before, "the site changed")

    def test_no_program_runs_and_no_symlink_is_followed(self):
        later = self.dir / "later"

        def links(stage):
            # A cgi-bin that points nowhere yet, and links out of the site.
            (stage / "cgi-bin").symlink_to(later)
            (stage / "out.txt").symlink_to(self.secret)
            (stage / "outside").symlink_to(self.dir)

        site = self.make_site(self.dir / "linked" / "site", extra=links)
        run, server = self.serve(site)
        # After the start: the cgi-bin's target with a program in it, and in
        # the site a new link out and a folder of programs; for a second
        # site served at the same time, a cgi-bin folder of its own.
        later.mkdir()
        (later / "run.cgi").write_text(PROGRAM)
        (later / "run.cgi").chmod(0o755)
        (site / "late.txt").symlink_to(self.secret)
        self.give(later)
        self.give(site / "late.txt")
        other = self.make_site(self.dir / "plain" / "site")
        other_run, other_server = self.serve(other)
        (other / "cgi-bin").mkdir()
        (other / "cgi-bin" / "run.cgi").write_text(PROGRAM)
        (other / "cgi-bin" / "run.cgi").chmod(0o755)
        self.give(other / "cgi-bin")
        cases = {
            "a cgi-bin symlink dangling at the start": (run.port, "/cgi-bin/run.cgi", later / "run.cgi.ran"),
            "a cgi-bin folder made after the start": (other_run.port, "/cgi-bin/run.cgi",
                                                      other / "cgi-bin" / "run.cgi.ran"),
            "a symlink out, there at the start": (run.port, "/out.txt", None),
            "a symlink to the folder above": (run.port, "/outside/secret.txt", None),
            "a symlink out, made after the start": (run.port, "/late.txt", None),
        }
        for name, (port, path, mark) in cases.items():
            with self.subTest(name):
                status, _, body = fetch(port, path)
                self.assertNotIn(PROGRAM_OUTPUT, body)
                self.assertNotIn(b"not for the web", body)
                if mark:
                    self.assertFalse(mark.exists(), "the program ran")
                else:
                    self.assertGreaterEqual(status, 400)
        self.assertEqual(self.secret.stat().st_mode & 0o777, 0o600, "publishing the site changed a file outside it")

    def test_a_site_that_others_could_change_is_refused(self):
        def mode(relative, bits):
            return lambda site: (site / relative).chmod(bits)

        def of_the_visitor(relative):
            return lambda site: self.give(site / relative, VISITOR)

        # How to spoil a fresh site, and the path the one line must name.
        cases = {
            "the site's folder writable by all": (mode(".", 0o777), "."),
            "a file writable by all": (mode("index.html", 0o666), "index.html"),
            "a folder writable by its group": (mode("pictures", 0o775), "pictures"),
            "a gzipped copy writable by its group": (mode("core.wasm.gz", 0o664), "core.wasm.gz"),
            "the folder holding the site writable by all": (mode("..", 0o777), ".."),
            "two folders above it writable by all": (lambda site: (mode("..", 0o777)(site), mode("../..", 0o777)(site)),
                                                     "../..", ".."),
        }
        if VISITOR:
            cases["a file of another user's"] = (of_the_visitor("tyrecalc.js"), "tyrecalc.js")
            cases["the site's folder another user's"] = (of_the_visitor("."), ".")
        for number, (name, (spoil, *named)) in enumerate(cases.items()):
            with self.subTest(name):
                site = self.make_site(self.dir / f"case{number}" / "deeper" / "site")
                spoil(site.resolve())
                run = Serve(self, ["bash", str(self.serve_script), str(site)], self.env, free_port())
                status, err = run.finish()
                self.assertEqual(status, 1, err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertIn(" ".join(os.path.normpath(site / n) for n in named), err)
                self.assertEqual(run.out, "")
                self.assertEqual(listening(run.port), [])
                self.assertEqual(self.work_dirs(), [])
        if not VISITOR:
            self.skipTest(f"the cases of another user's files: {NO_VISITOR}")

    def test_a_rebuild_while_serving_fails_no_request(self):
        run, server = self.serve()
        results = []
        stop = threading.Event()

        def visitor():
            # Requests one after another, bounded in count.
            for _ in range(20000):
                if stop.is_set():
                    break
                for path in ("/", "/tyrecalc.js", "/core.wasm"):
                    try:
                        status, _, body = fetch(run.port, path, timeout=5)
                    except OSError as error:
                        status, body = repr(error), b""
                    results.append((path, status, body))

        thread = threading.Thread(target=visitor)
        thread.start()
        try:
            for build in range(1, 21):
                self.make_site(self.site, text=f"<!doctype html><title>build {build}</title>\n")
        finally:
            stop.set()
            thread.join(timeout=60)
        failed = [(path, status) for path, status, _ in results if status != 200]
        builds = sorted({int(m.group(1)) for path, _, body in results if path == "/"
                         for m in [re.search(rb"build (\d+)", body)] if m})
        figure(f"20 rebuilds while serving: {len(results)} requests, {len(failed)} failed, "
               f"{len(builds)} of the builds seen")
        self.assertEqual(failed, [])
        self.assertGreater(len(builds), 1, "no rebuild was seen while serving")
        status, _, body = fetch(run.port, "/")
        self.assertEqual(body, b"<!doctype html><title>build 20</title>\n")
        # The build served and the one before it are kept, no more.
        self.assertEqual(len(list(self.dir.glob(".site.*"))), 2)


class Publishing(ServeCase):
    def test_the_site_is_written_with_its_own_modes_whatever_the_umask(self):
        # make_site wrote the stage under umask 000, as a program file too.
        site = self.make_site(self.dir / "modes" / "site", extra=lambda stage: (
            (stage / "tool").write_text("#!/bin/sh\n"), (stage / "tool").chmod(0o777)))
        self.assertTrue(site.is_symlink())
        self.assertFalse((self.dir / "modes" / "site.new").exists())
        modes = {str(p.relative_to(site.resolve())): p.stat().st_mode & 0o7777 for p in site.resolve().rglob("*")}
        for name, mode in modes.items():
            with self.subTest(name):
                expected = 0o755 if (site / name).is_dir() or name == "tool" else 0o644
                self.assertEqual(mode, expected)
        self.assertEqual(site.resolve().stat().st_mode & 0o7777, 0o755)
        self.assertEqual(site.parent.stat().st_mode & 0o022, 0)

    def test_a_site_folder_from_before_is_replaced(self):
        old = self.dir / "old" / "site"
        old.mkdir(parents=True)
        (old / "index.html").write_text("old\n")
        self.give(self.dir / "old")
        self.make_site(old)
        self.assertTrue(old.is_symlink())
        self.assertEqual((old / "index.html").read_bytes(), INDEX.encode())


class Endings(ServeCase):
    """Every way `make run` ends leaves no process and no listening port."""

    def make_parent(self):
        makefile = self.dir / "Makefile"
        makefile.write_text(f"serve:\n\t@bash {self.serve_script} {self.site}\n")
        self.give(makefile)
        return ["make", "--no-print-directory", "-f", str(makefile)]

    def test_every_way_of_ending(self):
        def group(sig):
            return lambda run, server: os.killpg(run.process.pid, sig)

        def script(sig):
            return lambda run, server: os.kill(self.script_pid(run), sig)

        def the_server(sig):
            return lambda run, server: os.kill(server, sig)

        # What ends it, and whether make runs serve.sh: each case.
        cases = {
            "Ctrl+C": (group(signal.SIGINT), False),
            "the terminal closed": (group(signal.SIGHUP), False),
            "TERM to the script": (script(signal.SIGTERM), False),
            "HUP to the script": (script(signal.SIGHUP), False),
            "INT to the script": (script(signal.SIGINT), False),
            "kill -9 of the script": (script(signal.SIGKILL), False),
            "TERM to the server": (the_server(signal.SIGTERM), False),
            "INT to the server": (the_server(signal.SIGINT), False),
            "kill -9 of the server": (the_server(signal.SIGKILL), False),
            "Ctrl+C under make": (group(signal.SIGINT), True),
            "the terminal closed under make": (group(signal.SIGHUP), True),
            "kill -9 of make": (script(signal.SIGKILL), True),
            "TERM to make alone": (script(signal.SIGTERM), True),
            "kill -9 of the script under make": (lambda run, server: os.kill(self.child_of(run.process.pid),
                                                                              signal.SIGKILL), True),
        }
        for name, (end, under_make) in cases.items():
            with self.subTest(name):
                run, server = self.start(under_make)
                try:
                    # A visitor half-way through a request.
                    with socket.create_connection(("127.0.0.1", run.port)) as visitor:
                        visitor.sendall(b"GET / HTTP/1.1\r\n")
                        end(run, server)
                        err = self.assert_all_ended(run, server)
                    if name.endswith("the server"):
                        # Said in one line, the server's last words in it.
                        self.assertEqual(len(err.splitlines()), 1, err)
                        self.assertIn("the web server ended by itself", err)
                finally:
                    # Whatever a case left, so that the next starts afresh.
                    run.kill()
                    for folder in self.work_dirs():
                        shutil.rmtree(folder)

    def test_make_alone_interrupted_waits_for_the_run(self):
        # GNU make, sent INT or HUP alone, takes it that its recipe was sent
        # the same and waits for it: `make run` has not ended, and the page
        # is still served, until a Ctrl+C ends it all.
        for sig in (signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal.Signals(sig).name):
                run, server = self.start(True)
                try:
                    os.kill(run.process.pid, sig)
                    time.sleep(0.5)
                    self.assertTrue(alive(run.process.pid), "make ended")
                    self.assertEqual(fetch(run.port, "/")[0], 200)
                    os.killpg(run.process.pid, signal.SIGINT)
                    self.assert_all_ended(run, server)
                finally:
                    run.kill()

    def test_hup_to_the_server_and_ctrl_z(self):
        # A HUP to nginx alone makes it read its settings again (its own
        # meaning of HUP), and it goes on serving; a stop of the terminal's
        # job stops make and the script, and the page is still served.
        run, server = self.start(True, session=False)
        os.kill(server, signal.SIGHUP)
        time.sleep(0.5)
        self.assertEqual(fetch(run.port, "/")[0], 200)
        os.killpg(run.process.pid, signal.SIGTSTP)
        wait_until(lambda: self.state(run.process.pid) == "T", seconds=10, what="make to stop")
        self.assertEqual(fetch(run.port, "/", timeout=2)[0], 200)
        os.killpg(run.process.pid, signal.SIGCONT)
        self.assertEqual(fetch(run.port, "/", timeout=2)[0], 200)
        self.assertTrue(alive(server))
        os.killpg(run.process.pid, signal.SIGINT)
        self.assert_all_ended(run, server)

    def start(self, under_make, session=True):
        return self.serve(argv=self.make_parent() if under_make else None, session=session)

    def script_pid(self, run):
        return run.process.pid

    @staticmethod
    def child_of(pid):
        return int(pathlib.Path(f"/proc/{pid}/task/{pid}/children").read_text().split()[0])

    @staticmethod
    def state(pid):
        return pathlib.Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]

    def assert_all_ended(self, run, server):
        pids = (run.process.pid, server)
        err = ""
        try:
            err = run.finish(seconds=15)[1]
        except subprocess.TimeoutExpired:
            pass
        wait_until(lambda: not self.owners_processes(*pids), seconds=15, what="every process of the run to end")
        self.assertEqual(listening(run.port), [])
        self.assertEqual(self.work_dirs(), [])
        return err


class StartingUp(ServeCase):
    """What is checked before the server starts."""

    def fake_nginx(self, text):
        bin_dir = self.dir / "bin"
        bin_dir.mkdir(exist_ok=True)
        (bin_dir / "nginx").write_text(text)
        (bin_dir / "nginx").chmod(0o755)
        self.give(bin_dir)
        self.env["PATH"] = f"{bin_dir}:{os.environ['PATH']}"
        report = self.dir / "nginx.report"
        self.env["FAKE_NGINX_REPORT"] = str(report)
        return report

    def test_prints_the_address_and_listens_on_the_loopback_only(self):
        run, server = self.serve()
        lines = run.out.splitlines()
        self.assertIn(f"http://127.0.0.1:{run.port}/", lines)
        self.assertRegex(run.out, rf"(?m)\bssh -L {run.port}:127\.0\.0\.1:{run.port} \S+@\S+$")
        self.assertIn("Ctrl+C", lines[-1])
        expected = [(f"127.0.0.1:{run.port}", {server})]
        if HAS_IPV6_LOOPBACK:
            expected.append((f"[::1]:{run.port}", {server}))
        self.assertEqual(listening(run.port), expected)
        self.assertEqual(listening(pid=server), expected)
        if OWNER:
            self.assertEqual(os.stat(f"/proc/{server}").st_uid, OWNER.pw_uid, "the server runs as another user")
        # The server's settings and log, read and opened, are gone from disk.
        self.assertEqual(self.work_dirs(), [])

    BAD_PORTS = {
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

    def test_bad_ports_start_nothing(self):
        spy = self.fake_nginx(SPY_NGINX)
        cases = {name: ({"TYRECALC_PORT": value}, "TYRECALC_PORT") for name, value in self.BAD_PORTS.items()}
        for name, (setting, named) in cases.items():
            for mode in ([str(self.site)], ["--check-port"]):
                with self.subTest(name, mode=mode[0]):
                    env = {k: v for k, v in os.environ.items() if k != "TYRECALC_PORT"}
                    env.update(self.env, **setting, LC_ALL="C.UTF-8")
                    result = self.owner_run(["bash", str(self.serve_script), *mode], env=env)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    self.assertIn(named, result.stderr)
                    self.assertEqual(result.stdout, "")
                    self.assertFalse(spy.exists(), "the server was started")
                    self.assertFalse((self.dir / "pwned").exists())
                    self.assertEqual(self.work_dirs(), [])
        with self.subTest("a good port, checked"):
            result = self.owner_run(["bash", str(self.serve_script), "--check-port"],
                                    env={**os.environ, "TYRECALC_PORT": "65535"})
            self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))

    def test_a_port_in_use_is_a_clear_error(self):
        with socket.socket() as holder:
            holder.bind(("127.0.0.1", 0))
            holder.listen()
            port = holder.getsockname()[1]
            spy = self.fake_nginx(SPY_NGINX)
            run = Serve(self, ["bash", str(self.serve_script), str(self.site)], self.env, port)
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
        real = shutil.which("nginx", path=os.environ["PATH"] + ":/usr/sbin")
        holder = self.fake_nginx(PORT_TAKER_NGINX.replace("REAL_NGINX", repr(real)))
        run = Serve(self, ["bash", str(self.serve_script), str(self.site)], self.env, free_port())
        status, err = run.finish()
        os.kill(int(holder.read_text()), signal.SIGTERM)
        self.assertEqual(status, 1, err)
        self.assertEqual(err, f"serve: port {run.port} is already in use; choose another, "
                         f"e.g. TYRECALC_PORT=8081 make run\n")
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
                report = self.fake_nginx(MISPLACED_NGINX)
                report.unlink(missing_ok=True)
                env = {**self.env, "FAKE_NGINX": kind, "FAKE_NGINX_V6": "1" if HAS_IPV6_LOOPBACK else "0"}
                run = Serve(self, ["bash", str(self.serve_script), str(self.site)], env, free_port())
                status, err = run.finish()
                fake = json.loads(report.read_text())
                if fake["helper"] and alive(fake["helper"]):
                    os.kill(fake["helper"], signal.SIGTERM)
                self.assertEqual(status, 1, err)
                self.assertIn(message, err)
                self.assertEqual(run.out, "", "announced a server it should not have")
                self.assertFalse(alive(fake["pid"]), "the server was left running")
                self.assertEqual(self.work_dirs(), [])

    def test_a_folder_without_a_page_is_not_served(self):
        empty = self.dir / "empty"
        empty.mkdir()
        self.give(empty)
        run = Serve(self, ["bash", str(self.serve_script), str(empty)], self.env, free_port())
        status, err = run.finish()
        self.assertEqual(status, 1, err)
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertIn("make web", err)
        self.assertEqual(run.out, "")


class MakeRun(unittest.TestCase):
    """The first steps of `make run` where no display opens."""

    def setUp(self):
        self.dir = pathlib.Path(tempfile.mkdtemp(prefix="tyrecalc-test-make-run."))
        self.addCleanup(shutil.rmtree, self.dir)

    def test_a_bad_port_is_refused_before_anything_is_installed_or_built(self):
        # Spies where install-deps.sh and the build would call anything.
        spies = self.dir / "bin"
        spies.mkdir()
        called = self.dir / "called"
        for tool in ("apt-get", "dpkg-query", "sudo", "cmake", "ninja", "emcc"):
            (spies / tool).write_text(f"#!/bin/sh\necho {tool} >>{called}\nexit 1\n")
            (spies / tool).chmod(0o755)
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
        for value in ("abc", "0", "99999", ""):
            with self.subTest(value):
                env.update(TYRECALC_PORT=value, PATH=f"{spies}:{os.environ['PATH']}")
                start = time.monotonic()
                result = subprocess.run(["make", "run"], cwd=ROOT, env=env, capture_output=True, text=True,
                                        timeout=60)
                figure(f"make run with TYRECALC_PORT={value!r}: status {result.returncode} "
                       f"after {(time.monotonic() - start) * 1000:.0f} ms")
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn("TYRECALC_PORT", result.stderr)
                self.assertFalse(called.exists(), called.read_text() if called.exists() else "")

    def test_a_stage_shows_one_line_and_keeps_the_output(self):
        log = self.dir / "logs" / "run.log"
        cases = {
            "it works": ("echo to stdout; echo to stderr >&2", 0),
            "it fails": ("echo to stdout; echo to stderr >&2; exit 3", 3),
        }
        for name, (command, status) in cases.items():
            with self.subTest(name):
                result = subprocess.run(["bash", str(QUIETLY), str(log), "Packages", "sh", "-c", command],
                                        capture_output=True, text=True, timeout=30)
                self.assertEqual(result.returncode, status)
                self.assertEqual(result.stdout, "Packages\n")
                self.assertIn("to stdout\nto stderr\n", log.read_text())
                if status:
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    self.assertIn(str(log), result.stderr)
                else:
                    self.assertEqual(result.stderr, "")


if __name__ == "__main__":
    unittest.main(verbosity=2)
