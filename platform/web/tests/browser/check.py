#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser's page in Debian's headless chromium, driven through the
DevTools protocol as a visitor drives it: every key, click and tap is an
Input event on the page.

  check.py SITE NATIVE_WINDOW OUT_DIR [unittest arguments]

SITE is the built site (build/web/site), served by scripts/serve.sh on a free
loopback port; NATIVE_WINDOW the helper that draws the desktop window
offscreen (native_window.cpp); OUT_DIR takes the pictures of each comparison
and the axe-core installed from package-lock.json with npm ci. The checks:

- Window: at device pixel ratios 1, 1.5 and 2 every control's box equals the
  design's (typed in below, in twips, as the design gives them), with the
  design's captions, fonts, alignment and stacking; the caption is the page's
  title; Tab visits the controls in the desktop's focus order with a visible
  focus; Space, Return and the keypad's Enter press buttons and toggles; a
  field takes a text of any length; the "Overflow" report is a modal dialog
  with the desktop's text that OK, Return and Escape close, giving the focus
  back; the dark and the forced colours keep every caption readable.
- Use: the typical use and a table of cases typed in, read from the page and
  from chromium's accessibility tree; the expected values are the design's
  worked examples.
- Look: the page's window after the typical use against the desktop window
  after the same use, drawn with the same fonts, at ratios 1 and 2 (200 %
  zoom) and 4 (400 % zoom, which must stay as sharp as the desktop drawn at
  that scale).
- Browser: selection, Copy and find on the results; a phone's taps and
  keyboard commits; a 320 px wide view without sideways scrolling.
- ScreenReader: the accessibility tree's names, roles, descriptions and live
  regions, and axe-core's WCAG 2.2 A and AA rules, light, dark, in forced
  colours and with the report open.
- Offline: after one visit the page opens and computes with the network
  off and the server gone; a new build's page replaces the old one.

Tolerance of the pixel comparison. Both sides draw the same Liberation Sans
faces (fonts.conf, given to both), the same picture and the same edges, so
that away from glyphs every pixel is equal at ratios 1 and 2 (measured: none
of the pixels outside the controls' boxes differ). At glyph edges they
differ: chromium places each glyph on the device's pixel grid, Qt does not,
so an edge lies up to half a logical pixel apart, and a glyph's advance
rounds differently along a caption. So: a pixel differs when a channel
differs by more than PIXEL_TOLERANCE (16 of 255 levels); a differing pixel is
explained when the native pixels around it, with what is drawn there moved by
half a logical pixel in one of eight directions, give it (native_window
compare). Of what is left, glyphs set a pixel apart leave thin lines, one
pixel wide; another glyph leaves blobs, and a control moved by a pixel long
lines along its edges. Measured after the typical use at ratios 1 / 2 / 4:
4494 / 23508 / 52484 pixels differ, all at glyph edges but for the picture at
ratio 4, which both sides scale up from the ratio 2 picture with filters of
their own; at most 56 / 64 / 55 unexplained pixels lie in any one control's
box, and 8 / 0 / 192 in solid 2 x 2 blocks. The limits, BOX_LIMIT and
SOLID_LIMIT, are about twice that. One digit changed gives 44 / 122 solid
pixels at ratios 1 / 2, and a control moved by one pixel 949 / 1886
unexplained pixels in its box: the check shows on every run that the
comparison fails with a digit changed, and with a control moved by a pixel.
"""

import base64
import hashlib
import json
import os
import pathlib
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

import websocket

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[3]
SERVE = ROOT / "scripts" / "serve.sh"
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
FONTS = HERE / "fonts.conf"

# A channel difference up to this is shading, not a different pixel.
PIXEL_TOLERANCE = 16
# By device pixel ratio: how many unexplained pixels one control's box may
# hold, and how many may lie in solid blocks in the whole window.
BOX_LIMIT = {1: 110, 2: 130, 4: 120}
SOLID_LIMIT = {1: 20, 2: 20, 4: 400}

SITE = NATIVE = OUT = SERVER = None

# The design, typed in: the window's caption, its client area and every
# control's place in twips (15 to a pixel), as the design's tables give them.
CAPTION = " " * 17 + "QUELLMARSH" + " " * 41 + "courtesy of KDZ" + " " * 8
CLIENT = (8145, 8340)
TWIPS = 15
ROW_TOPS = [1320, 2040, 2880, 3600, 4440, 5160]
ROW_HEIGHT = 615
# Each row's controls by role, and the roles' left edges and widths.
ROWS = [
    {"width": "Text1", "slash": "Label34", "aspect": "Text2", "R": "Label25", "rim": "Text3"},
    {"width": "Text7", "slash": "Label21", "aspect": "Text8", "R": "Label17", "rim": "Text9"},
    {"section": "Text4", "R": "Label30", "rim": "Text5"},
    {"section": "Text10", "R": "Label29", "rim": "Text11"},
    {"diameter field": "Text6", "inch mark": "Label31"},
    {"diameter field": "Text12", "inch mark": "Label32"},
]
for row, (diameter, unit, toggle, frame) in zip(ROWS, [
        ("Label4", "Label5", "Check1", "Shape5"), ("Label19", "Label20", "Check4", "Shape4"),
        ("Label8", "Label9", "Check2", "Shape6"), ("Label23", "Label24", "Check5", "Shape3"),
        ("Label13", "Label15", "Check3", "Shape1"), ("Label26", "Label27", "Check6", "Shape2")]):
    row.update({"diameter label": diameter, "unit label": unit, "toggle": toggle, "frame": frame})
# role: left, width, font (family, pixels at 96 dpi, weight), alignment
BOLD_22, BOLD_28, BOLD_20, BOLD_18 = ("Arial", 29, 700), ("Arial", 37, 700), ("Arial", 27, 700), ("Arial", 24, 700)
ROLES = {
    "width": (480, 975, BOLD_22, "center"), "slash": (1440, 255, BOLD_28, "center"),
    "aspect": (1680, 855, BOLD_22, "center"), "R": (2520, 495, BOLD_28, "center"),
    "rim": (3000, 855, BOLD_22, "center"), "section": (1560, 975, BOLD_22, "center"),
    "diameter field": (2160, 1335, BOLD_22, "center"), "inch mark": (3600, 255, BOLD_28, "center"),
    "diameter label": (4680, 1455, BOLD_22, "left"), "unit label": (6120, 975, BOLD_22, "center"),
    "toggle": (7080, 615, BOLD_20, "center"), "frame": (4680, 2895, None, None),
}
# name: left, top, width, height, font, alignment
FIXED = {
    "Command5": (480, 360, 3375, 600, BOLD_18, "center"), "Command7": (4680, 360, 3015, 600, BOLD_18, "center"),
    "Command1": (480, 6240, 2775, 600, BOLD_18, "center"), "Command3": (480, 6960, 2775, 600, BOLD_18, "center"),
    "Shape7": (3360, 6240, 4335, 1335, None, None), "Label2": (3360, 6240, 1335, 615, BOLD_22, "center"),
    "Label11": (4680, 6240, 1215, 615, BOLD_22, "center"), "Label28": (5880, 6240, 615, 615, BOLD_28, "center"),
    "Label10": (6480, 6240, 1215, 615, BOLD_22, "center"), "Label7": (3360, 6840, 4335, 135, ("Arial", 11, 400), "left"),
    "Label3": (3360, 6960, 2175, 615, BOLD_22, "center"), "Label6": (5520, 6960, 1215, 615, BOLD_22, "center"),
    "Label12": (6720, 6960, 975, 615, BOLD_22, "center"), "Label1": (0, 8040, 9495, 255, ("MS Sans Serif", 11, 400), "left"),
}
DESIGN = dict(FIXED)
for top, row in zip(ROW_TOPS, ROWS):
    for role, name in row.items():
        left, width, font, align = ROLES[role]
        DESIGN[name] = (left, top, width, ROW_HEIGHT, font, align)
DESIGN["Check1"] = DESIGN["Check1"][:4] + (BOLD_22, "center")
# In pixels: name -> (x, y, width, height).
BOXES = {name: tuple(v // TWIPS for v in value[:4]) for name, value in DESIGN.items()}
CLEAR = {"Label34", "Label25", "Label21", "Label17", "Label30", "Label29", "Label31", "Label32"}
CAPTIONS = {"Command5": "reset all values", "Command7": "set imperial", "Command1": "compute diam",
            "Command3": "compare", "Label2": "ratio:", "Label28": "%", "Label3": "axle lift:", "Label12": "cm",
            "Label1": "  by  rq", **{n: "/" for n in ("Label34", "Label21")},
            **{n: "R" for n in ("Label25", "Label17", "Label30", "Label29")},
            **{n: '"' for n in ("Label31", "Label32")}, **{row["unit label"]: "cm" for row in ROWS},
            **{row["toggle"]: "-" for row in ROWS}, **{row["diameter label"]: "" for row in ROWS},
            "Label11": "", "Label10": "", "Label6": "", "Label7": ""}
FIELDS = [f"Text{n}" for n in range(1, 13)]
# Front to back among the labels and rectangles, and among the fields,
# toggles and buttons, which all stand in front of the labels.
LABELS_FRONT_TO_BACK = (
    "Shape7 Label12 Label3 Label2 Label7 Label6 Shape6 Shape5 Shape4 Shape3 Shape2 Shape1 Label1 Label27 Label26 "
    "Label15 Label13 Label11 Label9 Label5 Label34 Label32 Label31 Label30 Label29 Label28 Label25 Label24 Label23 "
    "Label21 Label20 Label19 Label17 Label10 Label8 Label4").split()
WINDOWED_FRONT_TO_BACK = ("Check6 Check3 Command7 Text12 Text11 Text10 Text9 Text8 Text7 Text6 Text5 Text4 Text3 "
                          "Text2 Text1 Check5 Check4 Check2 Check1 Command5 Command3 Command1").split()
FOCUS_ORDER = ("Command1 Command3 Command5 Check1 Check2 Check4 Check5 Text1 Text2 Text3 Text4 Text5 Text6 Text7 "
               "Text8 Text9 Text10 Text11 Text12 Command7 Check3 Check6").split()
OVERFLOW_TEXT = "Run-time error '6':\n\nOverflow"

# What a screen reader calls each control, by its role there. Results are
# status regions, toggles buttons that are pressed or not.
FIELD, RESULT, TOGGLE, BUTTON = "textbox", "status", "toggle", "button"
METRIC = ("width in millimetres", "aspect ratio in percent", "rim in inches")
ACCESSIBLE = {
    **{f"row {r} {what}": FIELD for r in (1, 2) for what in METRIC},
    **{f"row {r} {what}": FIELD for r in (3, 4) for what in ("section in hundredths of an inch", "rim in inches")},
    **{f"row {r} overall diameter in inches": FIELD for r in (5, 6)},
    **{f"mark row {r} for comparison": TOGGLE for r in range(1, 7)},
    **{f"row {r} diameter": RESULT for r in range(1, 7)},
    **{f"row {r} unit": RESULT for r in range(1, 7)},
    "percentage of the second tyre against the first": RESULT,
    "percentage of the first tyre against the second": RESULT,
    "axle lift": RESULT, "axle lift unit": RESULT,
    **{caption: BUTTON for caption in ("reset all values", "set imperial", "compute diam", "compare")},
}
COMPARISON = ("percentage of the second tyre against the first", "percentage of the first tyre against the second",
              "axle lift")
NAMES = {"Label4": "row 1 diameter", "Label19": "row 2 diameter", "Label8": "row 3 diameter",
         "Label23": "row 4 diameter", "Label13": "row 5 diameter", "Label26": "row 6 diameter",
         "Label11": "percentage of the second tyre against the first",
         "Label10": "percentage of the first tyre against the second", "Label6": "axle lift",
         "Text1": "row 1 width in millimetres", "Text2": "row 1 aspect ratio in percent",
         "Text3": "row 1 rim in inches", "Text7": "row 2 width in millimetres",
         "Text8": "row 2 aspect ratio in percent", "Text9": "row 2 rim in inches",
         "Check1": "mark row 1 for comparison", "Check4": "mark row 2 for comparison"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """scripts/serve.sh on a site, on a free loopback port."""

    def __init__(self, site):
        self.port = free_port()
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env["TYRECALC_PORT"] = str(self.port)
        self.process = subprocess.Popen(["bash", str(SERVE), str(site)], env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, start_new_session=True)
        line = ""
        while not line.startswith("http://"):
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the server did not start: " + self.process.stderr.read())
        self.url = line.strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.communicate(timeout=30)


def wait(condition, what, timeout=15):
    """Waits for CONDITION() to be true, polling; fails after TIMEOUT s."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.02)


class Page:
    """One headless chromium with one page, spoken to over the DevTools
    protocol."""

    open_pages = []
    # Every browser's profile and temporary files go in one folder of the
    # run's, removed as the run ends, however it ends.
    folder = None

    # key name: (code, Windows virtual key code, text, location)
    KEYS = {"Tab": ("Tab", 9, None, 0), "Enter": ("Enter", 13, "\r", 0), "KeypadEnter": ("NumpadEnter", 13, "\r", 3),
            "Escape": ("Escape", 27, None, 0), " ": ("Space", 32, " ", 0), ".": ("Period", 190, ".", 0),
            "-": ("Minus", 189, "-", 0), "Backspace": ("Backspace", 8, None, 0)}
    KEYS.update({str(d): (f"Digit{d}", 48 + d, str(d), 0) for d in range(10)})

    def __init__(self, ratio, width=800, height=700, phone=False):
        self.socket = None
        self.home = pathlib.Path(tempfile.mkdtemp(prefix="chromium.", dir=Page.folder))
        self.profile = self.home / "profile"
        temporary = self.home / "tmp"
        temporary.mkdir()
        args = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                f"--user-data-dir={self.profile}", "--remote-debugging-address=127.0.0.1",
                "--remote-debugging-port=0", f"--window-size={width},{height}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        # Chromium's own temporary folders in the page's, where a killed
        # browser cannot leave them behind; the desktop window's fonts.
        env = {**os.environ, "TMPDIR": str(temporary), "FONTCONFIG_FILE": str(FONTS)}
        self.browser = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        Page.open_pages.append(self)
        active = self.profile / "DevToolsActivePort"
        wait(lambda: active.exists() and len(active.read_text().split()) == 2 or self.browser.poll() is not None,
             "chromium's DevTools port", 30)
        if self.browser.poll() is not None:
            raise RuntimeError("chromium ended at its start")
        port = active.read_text().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10))
        page = next(t for t in targets if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=30,
                                                  suppress_origin=True)
        self.next_id = 0
        self.ratio = ratio
        self.console = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                  mobile=phone)
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)
        if phone:
            self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", "")) for a in message["params"]["args"]))
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.console.append(details.get("exception", {}).get("description") or details.get("text", ""))
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True, userGesture=True,
                           returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression[:200]}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def grant(self, url):
        origin = re.match(r"https?://[^/]+", url).group(0)
        self.call("Browser.grantPermissions", origin=origin,
                  permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])

    def open(self, url):
        """The page at URL once its core, fonts and picture have loaded: the
        core writes the results' explanations as it starts."""
        self.grant(url)
        self.call("Page.navigate", url=url)
        self.wait_ready()

    def wait_ready(self):
        wait(lambda: self.evaluate(
            "document.readyState == 'complete' && document.fonts.status == 'loaded'"
            " && !!document.getElementById('Label11') && document.getElementById('Label11').title != ''"),
            f"the page to start; console: {self.console[-5:]}", 30)

    def rect(self, name):
        return self.evaluate(f"(r => [r.x, r.y, r.width, r.height])"
                             f"(document.getElementById({json.dumps(name)}).getBoundingClientRect())")

    def shot(self, path, clip=None):
        """A picture of the page, or of CLIP ([x, y, width, height] in CSS
        pixels) at the page's ratio."""
        params = {"format": "png"}
        if clip:
            params["clip"] = {"x": clip[0], "y": clip[1], "width": clip[2], "height": clip[3], "scale": 1}
        data = self.call("Page.captureScreenshot", **params)["data"]
        pathlib.Path(path).write_bytes(base64.b64decode(data))
        return path

    def mouse(self, kind, x, y, button="none", clicks=0):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, clickCount=clicks,
                  buttons={"none": 0, "left": 1, "right": 2}[button] if kind != "mouseReleased" else 0)

    def click(self, x, y):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, "left", 1)
        self.mouse("mouseReleased", x, y, "left", 1)

    def tap(self, x, y):
        """A finger's tap, at CSS pixels of the page's layout."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key(self, name, modifiers=0, commands=None):
        if name in self.KEYS:
            code, virtual, text, location = self.KEYS[name]
        else:
            code, virtual, text, location = f"Key{name.upper()}", ord(name.upper()), name, 0
        key = "Enter" if name == "KeypadEnter" else name
        down = {"type": "keyDown" if text and not modifiers else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": virtual, "nativeVirtualKeyCode": virtual, "location": location,
                "modifiers": modifiers}
        if text and not modifiers:
            down["text"] = text
            down["unmodifiedText"] = text
        if commands:
            down["commands"] = commands
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code, windowsVirtualKeyCode=virtual,
                  nativeVirtualKeyCode=virtual, location=location, modifiers=modifiers)

    def type(self, text):
        for character in text:
            self.key(character)

    def close(self):
        """Ends the browser, with every process it started, and removes its
        folder; once closed, does nothing."""
        if self.home is None:
            return
        try:
            if self.socket:
                self.socket.close()
        finally:
            try:
                os.killpg(self.browser.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.browser.wait()
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None


def native(*args, ratio=1):
    env = {**os.environ, "QT_QPA_PLATFORM": "offscreen", "QT_SCALE_FACTOR": str(ratio),
           "FONTCONFIG_FILE": str(FONTS)}
    result = subprocess.run([str(NATIVE), *map(str, args)], env=env, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise RuntimeError(f"native_window {' '.join(map(str, args))}: {result.stderr}")
    return result.stdout


def compare(native_picture, page_picture, diff_picture, ratio):
    """How the page's picture of the window differs from the native one:
    the comparison's figures, with the unexplained pixels counted in each
    control's box ("boxes") and the most in one box ("worst")."""
    found = json.loads(native("compare", native_picture, page_picture, diff_picture, PIXEL_TOLERANCE, ratio / 2))
    boxes = {}
    for x, y in found.pop("points"):
        for name, (bx, by, bw, bh) in BOXES.items():
            if not name.startswith("Shape") and bx * ratio <= x < (bx + bw) * ratio and by * ratio <= y < (by + bh) * ratio:
                boxes[name] = boxes.get(name, 0) + 1
    found["worst"] = max(boxes.items(), key=lambda item: item[1], default=("", 0))
    found["boxes"] = boxes
    return found


def matches(found, ratio):
    return found["worst"][1] <= BOX_LIMIT[ratio] and found["solid"] <= SOLID_LIMIT[ratio]


def caption(value):
    """A result as its label shows it: a blank before a number that is not
    negative."""
    return " " + value if value and value[0].isdigit() else value


class Calculator:
    """The page with the calculator on it; controls found where the design
    places them."""

    def __init__(self, test, ratio=1, width=800, height=700, phone=False, url=None):
        self.test = test
        self.page = Page(ratio, width, height, phone)
        test.addCleanup(self.page.close)
        self.ratio = ratio
        self.phone = phone
        self.page.open(url or SERVER.url)
        self.origin = self.page.rect("Form1")[:2]

    def centre(self, name):
        x, y, w, h = BOXES[name]
        return self.origin[0] + x + w / 2, self.origin[1] + y + h / 2

    def press(self, name):
        if self.phone:
            self.page.tap(*self.centre(name))
        else:
            self.page.click(*self.centre(name))

    def type_into(self, field, text):
        self.press(field)
        self.page.type(text)

    def act(self, actions):
        for action in actions:
            if action[0] == "type":
                self.type_into(action[1], action[2])
            else:
                self.press(action[1])

    def text(self, name):
        return self.page.evaluate(f"document.getElementById({json.dumps(name)}).textContent")

    def value(self, name):
        return self.page.evaluate(f"document.getElementById({json.dumps(name)}).value")

    def focused(self):
        return self.page.evaluate("document.activeElement ? document.activeElement.id : ''")

    def report_open(self):
        return self.page.evaluate("document.getElementById('report').open")

    def away(self):
        """The pointer off the window, so that no control shows hover."""
        self.page.mouse("mouseMoved", 1, 1)

    def window_shot(self, path):
        return self.page.shot(path, self.page.rect("Form1"))

    # The accessibility tree.
    def tree(self):
        self.page.call("Accessibility.enable")
        return self.page.call("Accessibility.getFullAXTree")["nodes"]

    def readings(self):
        """{name: node} of the named nodes, and {node id: node}."""
        nodes = self.tree()
        by_id = {node["nodeId"]: node for node in nodes}
        named = {}
        for node in nodes:
            name = node.get("name", {}).get("value", "")
            role = node.get("role", {}).get("value")
            if name and role not in ("StaticText", "InlineTextBox") and not node.get("ignored"):
                named.setdefault(name, []).append(node)
        return named, by_id


def properties(node):
    return {p["name"]: p["value"].get("value") for p in node.get("properties", [])}


def spoken(node, by_id):
    """What a screen reader reads in NODE: a field's value, else the text
    of the node's unignored descendants."""
    if node.get("role", {}).get("value") == "textbox":
        return node.get("value", {}).get("value", "")
    text = []

    def walk(n):
        if n.get("ignored"):
            return
        if n.get("role", {}).get("value") == "StaticText":
            text.append(n.get("name", {}).get("value", ""))
            return
        for child in n.get("childIds", []):
            if child in by_id:
                walk(by_id[child])
    for child in node.get("childIds", []):
        if child in by_id:
            walk(by_id[child])
    return "".join(text)


def kind(node):
    role = node.get("role", {}).get("value")
    if role == "button" and "pressed" in properties(node):
        return TOGGLE
    return role


# The typical use and the other cases, each a list of stages: what the user
# does, then what the result labels give. An action is ("type", field, text)
# or ("press", control). Expected values: the design's worked examples.
TYPICAL_SIZES = [("type", "Text1", "205"), ("type", "Text2", "65"), ("type", "Text3", "15"),
                 ("type", "Text7", "195"), ("type", "Text8", "65"), ("type", "Text9", "15")]
TYPICAL_USE = [
    (TYPICAL_SIZES + [("press", "Command1"), ("press", "Check1"), ("press", "Check4"), ("press", "Command3")],
     {"Label4": "64.75", "Label19": "63.45", "Label11": "98", "Label10": "102", "Label6": "0.65",
      "Check1": "+", "Check4": "+", "Label12": "cm", "Command7": "set imperial"}),
    ([("press", "Command7")],
     {"Label4": "25.49", "Label19": "24.98", "Label11": "98", "Label10": "102", "Label6": "0.25",
      "Label5": "in", "Label20": "in", "Label12": "in", "Command7": "set metric"}),
    ([("press", "Command7")],
     {"Label4": "64.74", "Label19": "63.45", "Label11": "98", "Label10": "102", "Label6": "0.65",
      "Label5": "cm", "Label20": "cm", "Label12": "cm", "Command7": "set imperial"}),
]
CASES = {
    "the typical use, there and back": TYPICAL_USE,
    "section and diameter rows, compared, in both units": [
        ([("type", "Text4", "750"), ("type", "Text5", "16"), ("type", "Text6", "31"), ("press", "Command1"),
          ("press", "Check2"), ("press", "Check3"), ("press", "Command3")],
         {"Label8": "78.74", "Label13": "78.74", "Label10": "100", "Label11": "100", "Label6": "0"}),
        ([("press", "Command7")], {"Label8": "31", "Label13": "31", "Label10": "100", "Label11": "100",
                                   "Label6": "0", "Label9": "in", "Label15": "in"}),
    ],
    "the weight, not the place, decides which tyre is P": [
        ([("type", "Text7", "195"), ("type", "Text8", "65"), ("type", "Text9", "15"), ("type", "Text4", "750"),
          ("type", "Text5", "16"), ("press", "Command1"), ("press", "Check4"), ("press", "Check2"),
          ("press", "Command3")],
         {"Label19": "63.45", "Label8": "78.74", "Label10": "124", "Label11": "81", "Label6": "7.65"}),
    ],
    "in inches: rows 1 and 5, halves to even, the twin rows": [
        ([("press", "Command7"), ("type", "Text1", "205"), ("type", "Text2", "65"), ("type", "Text3", "15"),
          ("type", "Text6", "31"), ("type", "Text12", "0.125"), ("type", "Text10", "750.25"),
          ("type", "Text11", "16"), ("press", "Command1"), ("press", "Check1"), ("press", "Check3"),
          ("press", "Command3")],
         {"Label4": "25.49", "Label13": "31", "Label26": "0.12", "Label23": "31.01", "Label10": "82",
          "Label11": "122", "Label6": "2.75"}),
    ],
    "a negative width": [
        ([("press", "Command7"), ("type", "Text1", "-205"), ("type", "Text2", "65"), ("type", "Text3", "15"),
          ("press", "Command1")], {"Label4": "4.51"}),
    ],
    "one tyre marked is no pair: every toggle released, --": [
        (TYPICAL_SIZES + [("press", "Command1"), ("press", "Check1"), ("press", "Command3")],
         {"Label4": "64.75", "Label10": "--", "Label11": "--", "Label6": "--", "Check1": "-"}),
    ],
    "reset empties the sizes and diameters, not the comparison": [
        (TYPICAL_USE[0][0] + [("press", "Command5"), ("press", "Command3")],
         {"Label4": "", "Label19": "", "Label10": "102", "Label11": "98", "Label6": "0.65", "Check1": "+",
          **{field: "" for field in FIELDS}}),
    ],
    "overflow stops the command at row 5, the report closed by Return": [
        ([("type", "Text1", "205"), ("type", "Text2", "65"), ("type", "Text3", "15"), ("type", "Text6", "200"),
          ("type", "Text12", "31"), ("press", "Command1"), ("report", "Enter")],
         {"Label4": "64.75", "Label13": "", "Label26": ""}),
    ],
}


class Window(unittest.TestCase):
    """The window as the design states it, at three device pixel ratios."""

    def test_every_control_stands_where_the_design_places_it(self):
        for ratio in (1, 1.5, 2):
            with self.subTest(ratio=ratio):
                calculator = Calculator(self, ratio)
                found = calculator.page.evaluate("""(() => {
                    const form = document.getElementById('Form1').getBoundingClientRect();
                    const out = {Form1: [form.x, form.y, form.width, form.height]};
                    for (const e of document.getElementById('Form1').children) {
                        const r = e.getBoundingClientRect();
                        out[e.id] = [r.x - form.x, r.y - form.y, r.width, r.height];
                    }
                    return out;
                })()""")
                form = found.pop("Form1")
                self.assertEqual(form[2:], [CLIENT[0] // TWIPS, CLIENT[1] // TWIPS])
                # The window's edge on a whole device pixel: its picture
                # is drawn unscaled.
                self.assertEqual(form[0] * ratio, round(form[0] * ratio), form)
                self.assertEqual({k: tuple(v) for k, v in found.items()}, BOXES)
                # The picture made for the screen: one of its pixels to each
                # device pixel up to ratio 1, the larger one above.
                pictures = calculator.page.evaluate(
                    "performance.getEntriesByType('resource').map(e => e.name.replace(/.*\\//, ''))"
                    ".filter(n => n.startsWith('background'))")
                self.assertEqual(pictures, ["background.jpg" if ratio == 1 else "background@2x.jpg"])
                calculator.page.close()

    def test_texts_fonts_alignment_kinds_and_title(self):
        calculator = Calculator(self)
        found = calculator.page.evaluate("""(() => {
            const out = {};
            for (const e of document.getElementById('Form1').children) {
                const s = getComputedStyle(e);
                out[e.id] = {text: e.tagName == 'INPUT' ? e.value : e.textContent, family: s.fontFamily,
                             size: s.fontSize, weight: s.fontWeight, align: s.textAlign,
                             background: s.backgroundColor, tag: e.tagName, type: e.type || ''};
            }
            return out;
        })()""")
        for name, (*_, font, align) in DESIGN.items():
            with self.subTest(name):
                got = found[name]
                self.assertEqual(got["text"], "" if name in FIELDS else CAPTIONS.get(name, ""))
                if font:
                    self.assertEqual((got["family"].strip('"'), got["size"], got["weight"], got["align"]),
                                     (font[0], f"{font[1]}px", str(font[2]), align))
                if name in FIELDS:
                    self.assertEqual((got["tag"], got["type"]), ("INPUT", "text"))
                elif name.startswith(("Check", "Command")):
                    self.assertEqual(got["tag"], "BUTTON")
                elif name.startswith("Label"):
                    clear = got["background"] == "rgba(0, 0, 0, 0)"
                    self.assertEqual(clear, name in CLEAR, got["background"])
        # The page's own faces, loaded: the layout was measured in them.
        faces = calculator.page.evaluate(
            "[...document.fonts].filter(f => f.status == 'loaded').map(f => f.family.replace(/\"/g, '') + ' ' +"
            " f.weight).sort()")
        # (Arial 400 only for the filler, which shows no text.)
        self.assertEqual(faces, ["Arial 700", "MS Sans Serif 400"])
        self.assertEqual(calculator.page.evaluate("document.querySelector('title').textContent"), CAPTION)
        self.assertEqual(len(CAPTION), 91)

    def test_stacking(self):
        calculator = Calculator(self)
        # Where two controls overlap by a pixel, the one in front takes the
        # point: (x, y in twips, the control in front).
        overlaps = [(1447, 1620, "Text1"), (1687, 1620, "Text2"), (2527, 1620, "Text2"), (2600, 1620, "Label25"), (3007, 1620, "Text3"),
                    (6127, 1620, "Label5"), (7087, 1620, "Check1"), (6127, 5460, "Label27"),
                    (4687, 6540, "Label2"), (5887, 6540, "Label11"), (6487, 6540, "Label28"),
                    (3500, 6847, "Label2"), (5000, 6847, "Label7"), (5000, 6967, "Label3"), (6000, 6967, "Label7"),
                    (5527, 7260, "Label3"), (6727, 7260, "Label12"), (100, 8100, "Label1")]
        points = [(calculator.origin[0] + x / TWIPS, calculator.origin[1] + y / TWIPS, name)
                  for x, y, name in overlaps]
        found = calculator.page.evaluate(
            f"{json.dumps(points)}.map(([x, y]) => (document.elementFromPoint(x, y) || {{}}).id)")
        self.assertEqual(found, [name for *_, name in points])
        # Every rectangle takes no pointer but is drawn in front of what it
        # outlines: the stacking order as the design's.
        z = calculator.page.evaluate("""(() => {
            const out = {};
            for (const e of document.getElementById('Form1').children)
                out[e.id] = Number(getComputedStyle(e).zIndex);
            return out;
        })()""")
        order = WINDOWED_FRONT_TO_BACK + LABELS_FRONT_TO_BACK
        self.assertEqual(sorted(order, key=lambda name: -z[name]), order)
        self.assertEqual(len(set(z[name] for name in order)), len(order))

    def test_tab_order_and_a_visible_focus(self):
        calculator = Calculator(self)
        page = calculator.page
        outline = ("(s => document.activeElement.matches(':focus-visible') && s.outlineStyle != 'none'"
                   " && parseFloat(s.outlineWidth) >= 2)(getComputedStyle(document.activeElement))")
        # The window opens with the focus on the first control.
        self.assertEqual(calculator.focused(), FOCUS_ORDER[0])
        visited, outlines = [FOCUS_ORDER[0]], {}
        for _ in range(len(FOCUS_ORDER) - 1):
            page.key("Tab")
            name = calculator.focused()
            visited.append(name)
            outlines[name] = page.evaluate(outline)
        self.assertEqual(visited, FOCUS_ORDER)
        # After the last control the browser has the focus, then the window
        # again from its first control.
        page.key("Tab")
        if calculator.focused() != "Command1":
            self.assertNotIn(calculator.focused(), FOCUS_ORDER)
            page.key("Tab")
        self.assertEqual(calculator.focused(), "Command1")
        outlines["Command1"] = page.evaluate(outline)
        self.assertEqual([n for n, shown in outlines.items() if not shown], [], "controls without a visible focus")
        # The focus ring shows on the picture of the control.
        x, y = calculator.centre("Command1")
        w, h = BOXES["Command1"][2:]
        focused = page.shot(OUT / "focus-on.png", [x - w / 2, y - h / 2, w, h]).read_bytes()
        page.evaluate("document.activeElement.blur()")
        self.assertNotEqual(page.shot(OUT / "focus-off.png", [x - w / 2, y - h / 2, w, h]).read_bytes(), focused)

    def test_space_return_and_keypad_enter_press(self):
        calculator = Calculator(self)
        page = calculator.page
        for name, states in (("Check1", ("true", "false", "true")),
                             ("Command7", ("set metric", "set imperial", "set metric"))):
            page.evaluate(f"document.getElementById({json.dumps(name)}).focus()")
            for key, state in zip((" ", "Enter", "KeypadEnter"), states):
                with self.subTest(name=name, key=key):
                    page.key(key)
                    got = page.evaluate(f"(e => e.getAttribute('aria-pressed') || e.textContent)"
                                        f"(document.getElementById({json.dumps(name)}))")
                    self.assertEqual(got, state)

    def test_a_field_takes_a_text_of_any_length(self):
        # The design sets no limit: 40000 characters typed, the last three a
        # size, reach the field and the core whole.
        calculator = Calculator(self)
        calculator.press("Text1")
        calculator.page.call("Input.insertText", text="0" * 39997 + "205")
        calculator.act([("type", "Text2", "65"), ("type", "Text3", "15"), ("press", "Command1")])
        self.assertEqual(len(calculator.value("Text1")), 40000)
        self.assertEqual(calculator.text("Label4"), " 64.75")

    def test_overflow_report_is_a_modal_dialog(self):
        for close in ("Enter", "Escape", "OK"):
            with self.subTest(close=close):
                calculator = Calculator(self)
                page = calculator.page
                calculator.act([("type", "Text1", "205"), ("type", "Text2", "65"), ("type", "Text3", "15"),
                                ("type", "Text6", "200"), ("press", "Command1")])
                wait(calculator.report_open, "the report")
                state = page.evaluate("""(() => {
                    const d = document.getElementById('report');
                    const r = d.getBoundingClientRect();
                    const f = document.getElementById('Form1').getBoundingClientRect();
                    return {modal: d.matches(':modal'), role: d.getAttribute('role'),
                            text: document.getElementById('reportText').textContent,
                            shown: document.getElementById('reportText').innerText,
                            focus: document.activeElement.id,
                            over: r.left >= f.left && r.right <= f.right && r.top >= f.top && r.bottom <= f.bottom};
                })()""")
                self.assertEqual(state["text"], OVERFLOW_TEXT)
                self.assertEqual(state["shown"].replace("\r", ""), OVERFLOW_TEXT)
                self.assertEqual((state["modal"], state["role"], state["focus"], state["over"]),
                                 (True, "alertdialog", "reportOk", True))
                # What the handler wrote before it failed stays; the window
                # behind takes no click while the report is open.
                self.assertEqual(calculator.text("Label4"), " 64.75")
                calculator.press("Command5")
                self.assertEqual(calculator.value("Text1"), "205")
                self.assertTrue(calculator.report_open())
                self.assertEqual(calculator.focused(), "reportOk", "a click beside the report took its focus")
                if close == "OK":
                    box = page.rect("reportOk")
                    page.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
                else:
                    page.key(close)
                wait(lambda: not calculator.report_open(), "the report to close")
                self.assertEqual(calculator.focused(), "Command1")
                calculator.page.close()

    def test_dark_and_forced_colours_keep_every_caption_readable(self):
        calculator = Calculator(self)
        calculator.act(TYPICAL_USE[0][0])
        for scheme in ({"name": "prefers-color-scheme", "value": "dark"},
                       {"name": "forced-colors", "value": "active"},
                       {"name": "prefers-color-scheme", "value": "light"}):
            with self.subTest(**{scheme["name"]: scheme["value"]}):
                calculator.page.call("Emulation.setEmulatedMedia", features=[scheme])
                low = calculator.page.evaluate(CONTRASTS)
                self.assertEqual(low, [], "captions under 4.5:1 against their ground")
                picture = calculator.page.evaluate("getComputedStyle(document.getElementById('Form1')).backgroundImage")
                if scheme["value"] == "dark":
                    self.assertIn("background-dark", picture)
                elif scheme["value"] == "light":
                    self.assertNotIn("dark", picture)
        calculator.page.shot(OUT / "light.png")


# Every opaque control with text, whose contrast is under 4.5 to 1: its
# text colour against its own ground.
CONTRASTS = """(() => {
    const rgb = c => (c.match(/[\\d.]+/g) || []).map(Number);
    const lum = ([r, g, b]) => [r, g, b].map(v => v / 255)
        .map(v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4))
        .reduce((s, v, i) => s + v * [0.2126, 0.7152, 0.0722][i], 0);
    const low = [];
    for (const e of document.getElementById('Form1').children) {
        const s = getComputedStyle(e);
        const text = e.tagName == 'INPUT' ? e.value : e.textContent;
        const ground = rgb(s.backgroundColor);
        if (!text.trim() || ground.length == 4 && ground[3] == 0)
            continue;
        const [a, b] = [lum(rgb(s.color)), lum(ground)];
        const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
        if (ratio < 4.5)
            low.push([e.id, s.color, s.backgroundColor, ratio.toFixed(2)]);
    }
    return low;
})()"""


class Use(unittest.TestCase):
    """The cases typed in, read back from the page and from what a screen
    reader finds."""

    def test_cases(self):
        for name, stages in CASES.items():
            with self.subTest(name):
                calculator = Calculator(self)
                expected = {}
                for number, (actions, results) in enumerate(stages, 1):
                    for action in actions:
                        if action[0] == "report":
                            wait(calculator.report_open, "the report")
                            self.assertEqual(calculator.text("reportText"), OVERFLOW_TEXT)
                            calculator.page.key(action[1])
                            wait(lambda: not calculator.report_open(), "the report to close")
                        else:
                            calculator.act([action])
                    expected.update(results)
                    shown = {label: (calculator.value(label) if label in FIELDS else calculator.text(label))
                             for label in expected}
                    wanted = {label: value if label in FIELDS or label.startswith(("Check", "Command"))
                              or not value[:1].isdigit() else caption(value) for label, value in expected.items()}
                    self.assertEqual(shown, wanted, f"stage {number}")
                    named, by_id = calculator.readings()
                    heard = {NAMES[label]: spoken(named[NAMES[label]][0], by_id)
                             for label in expected if label in NAMES and label.startswith("Label")}
                    self.assertEqual(heard, {NAMES[label]: value for label, value in expected.items()
                                             if label in NAMES and label.startswith("Label")}, f"stage {number}")
                    self.assertFalse(calculator.report_open())
                calculator.page.close()


class Look(unittest.TestCase):
    """The page's window against the desktop's, pixel by pixel."""

    def use(self, ratio, width=800, height=700):
        calculator = Calculator(self, ratio, width, height)
        calculator.act(TYPICAL_USE[0][0])
        calculator.away()
        # The last click leaves the focus on a button; without a keyboard
        # the browser shows no ring there, as the desktop shows none.
        return calculator

    def test_the_typical_use_looks_as_on_the_desktop(self):
        for ratio in (1, 2, 4):
            with self.subTest(ratio=ratio):
                expected = OUT / f"native-typical-x{ratio}.png"
                native("grab", "typical", expected, ratio=ratio)
                # 400 % zoom of a 2400 pixel wide screen: 600 CSS pixels.
                calculator = self.use(ratio, *((600, 600) if ratio == 4 else (800, 700)))
                shot = calculator.window_shot(OUT / f"page-typical-x{ratio}.png")
                found = compare(expected, shot, OUT / f"diff-typical-x{ratio}.png", ratio)
                print(f"\nratio {ratio}: {found['over']} of {found['pixels']} pixels differ by more than "
                      f"{PIXEL_TOLERANCE}, {found['unexplained']} unexplained by glyph edges, {found['solid']} of "
                      f"them in solid blocks, at most {found['worst']} in one box", file=sys.stderr)
                self.assertTrue(matches(found, ratio), {k: v for k, v in found.items() if k != "boxes"})
                if ratio == 4:
                    calculator.page.close()
                    continue
                # The comparison fails with one digit changed...
                case = OUT / f"case-digit-x{ratio}.json"
                case.write_text(json.dumps({"actions": TYPICAL_USE[0][0], "captions": {"Label4": " 64.76"}}))
                changed = OUT / f"native-digit-x{ratio}.png"
                native("case", case, changed, ratio=ratio)
                digit = compare(changed, shot, OUT / f"diff-digit-x{ratio}.png", ratio)
                print(f"ratio {ratio}, a digit changed: {digit['solid']} in solid blocks, at most {digit['worst']} in "
                      f"one box", file=sys.stderr)
                self.assertFalse(matches(digit, ratio), f"a changed digit passes: {digit['solid']}, {digit['worst']}")
                # ...and with a control moved by one pixel.
                calculator.page.evaluate("(e => e.style.left = (e.offsetLeft + 1) + 'px')"
                                         "(document.getElementById('Command5'))")
                moved = calculator.window_shot(OUT / f"page-moved-x{ratio}.png")
                found = compare(expected, moved, OUT / f"diff-moved-x{ratio}.png", ratio)
                print(f"ratio {ratio}, a control moved: {found['solid']} in solid blocks, at most {found['worst']} in "
                      f"one box", file=sys.stderr)
                self.assertFalse(matches(found, ratio), f"a moved control passes: {found['solid']}, {found['worst']}")
                calculator.page.close()


class Browser(unittest.TestCase):
    """What any page gives a visitor, kept."""

    def test_a_result_is_selected_copied_and_found_as_its_number(self):
        calculator = Calculator(self)
        page = calculator.page
        calculator.act(TYPICAL_USE[0][0])
        for label, number in (("Label4", "64.75"), ("Label6", "0.65"), ("Label10", "102")):
            with self.subTest(label):
                x, y, w, h = BOXES[label]
                left, top = calculator.origin
                page.evaluate("navigator.clipboard.writeText('(nothing)')")
                # Dragged across the whole label with the mouse, then Ctrl+C.
                page.mouse("mouseMoved", left + x + 1, top + y + h / 2)
                page.mouse("mousePressed", left + x + 1, top + y + h / 2, "left", 1)
                page.mouse("mouseMoved", left + x + w - 1, top + y + h / 2, "left")
                page.mouse("mouseReleased", left + x + w - 1, top + y + h / 2, "left", 1)
                self.assertEqual(page.evaluate("getSelection().toString()"), number)
                page.key("c", modifiers=2, commands=["copy"])
                copied = wait(lambda: (lambda t: t if t != "(nothing)" else "")(
                    page.evaluate("navigator.clipboard.readText()")), "the copy")
                self.assertEqual(copied, number)
                page.evaluate("getSelection().removeAllRanges()")
                # Find in page finds it in its label.
                self.assertTrue(page.evaluate(
                    f"window.find({json.dumps(number)}) && getSelection().anchorNode.parentElement.closest("
                    f"'#{label}') !== null"))
                page.evaluate("getSelection().removeAllRanges()")
                self.assertIn(number, page.evaluate("document.body.innerText"))

    def test_a_phone_taps_and_types_every_character_of_a_commit(self):
        # 390 x 844 at ratio 3, with touch: the window fills the width, a tap
        # on a field leaves the focus in a text input (so the phone's own
        # keyboard comes up), whose inputmode keeps a minus and a comma, and
        # each commit reaches the field whole, as a keyboard's word or an
        # IME's composition does.
        calculator = Calculator(self, 3, 390, 844, phone=True)
        page = calculator.page
        fills = page.evaluate("(r => [r.width * visualViewport.scale, document.scrollingElement.scrollWidth,"
                              " document.documentElement.clientWidth])"
                              "(document.getElementById('Form1').getBoundingClientRect())")
        self.assertAlmostEqual(fills[0], 390, delta=1)
        self.assertLessEqual(fills[1], fills[2])
        for field, commit in (("Text1", "205"), ("Text2", "65"), ("Text3", "15")):
            calculator.press(field)
            self.assertEqual(page.evaluate("[document.activeElement.id, document.activeElement.type,"
                                           " document.activeElement.inputMode || 'text']"), [field, "text", "text"])
            page.call("Input.imeSetComposition", text=commit[:-1], selectionStart=len(commit) - 1,
                      selectionEnd=len(commit) - 1)
            page.call("Input.insertText", text=commit)
            self.assertEqual(calculator.value(field), commit)
        calculator.press("Text6")
        page.call("Input.insertText", text="-31,5")
        self.assertEqual(calculator.value("Text6"), "-31,5")
        calculator.press("Command1")
        self.assertEqual(calculator.text("Label4"), " 64.75")

    def test_zoom_and_a_narrow_view_scale_the_window_without_sideways_scrolling(self):
        for ratio, width in ((1, 320), (2, 320), (4, 320), (2, 543)):
            with self.subTest(ratio=ratio, width=width):
                calculator = Calculator(self, ratio, width, 700)
                found = calculator.page.evaluate(
                    "(r => [r.x, r.width, document.scrollingElement.scrollWidth, document.documentElement.clientWidth])"
                    "(document.getElementById('Form1').getBoundingClientRect())")
                self.assertGreaterEqual(found[0], 0)
                self.assertLessEqual(found[0] + found[1], found[3] + 0.5)
                self.assertAlmostEqual(found[1], min(width, 543), delta=1)
                self.assertLessEqual(found[2], found[3], "sideways scrolling")
                # Scaled, it still works where it is drawn.
                box = calculator.page.rect("Text1")
                calculator.page.click(box[0] + box[2] / 2, box[1] + box[3] / 2)
                self.assertEqual(calculator.focused(), "Text1")
                calculator.page.close()


class ScreenReader(unittest.TestCase):
    """Chromium's accessibility tree, as a screen reader reads it, and
    axe-core's rules."""

    def test_every_control_is_named_in_its_role_with_its_explanation(self):
        calculator = Calculator(self)
        calculator.act(TYPICAL_USE[0][0])
        named, by_id = calculator.readings()
        found = {name: sorted(kind(node) for node in named.get(name, [])) for name in ACCESSIBLE}
        self.assertEqual(found, {name: [role] for name, role in ACCESSIBLE.items()})
        titles = calculator.page.evaluate(
            "Object.fromEntries([...document.querySelectorAll('#Form1 [aria-label]')]"
            ".map(e => [e.getAttribute('aria-label'), e.title]))")
        for name, role in ACCESSIBLE.items():
            node = named[name][0]
            with self.subTest(name):
                said = node.get("description", {}).get("value", "")
                # As on the desktop: fields, toggles and the comparison's
                # results are explained.
                if role in (FIELD, TOGGLE) or name in COMPARISON:
                    self.assertTrue(said, "no description")
                    self.assertEqual(said.split(), titles[name].split())
                if role == RESULT:
                    self.assertEqual(properties(node).get("live"), "polite")
        # The fields' descriptions name their row; the results' follow the
        # marked pair.
        self.assertIn("Row 3:", named["row 3 section in hundredths of an inch"][0]["description"]["value"])
        self.assertIn("rows 1 and 2", named["axle lift"][0]["description"]["value"])
        # Every value there, as typed and as shown.
        typed = {NAMES[field]: text for _, field, text in TYPICAL_SIZES}
        shown = {NAMES[label]: value for label, value in TYPICAL_USE[0][1].items() if label.startswith("Label")
                 and label in NAMES}
        wanted = {**typed, **shown, "axle lift unit": "cm", "row 1 unit": "cm", "set imperial": "set imperial",
                  "row 3 diameter": ""}
        self.assertEqual({name: spoken(named[name][0], by_id) for name in wanted}, wanted)
        pressed = {name: properties(named[name][0])["pressed"] for name in
                   ("mark row 1 for comparison", "mark row 2 for comparison", "mark row 3 for comparison")}
        self.assertEqual(pressed, {"mark row 1 for comparison": "true", "mark row 2 for comparison": "true",
                                   "mark row 3 for comparison": "false"})

    def test_the_report_is_an_alert_dialog(self):
        calculator = Calculator(self)
        calculator.act([("type", "Text6", "200"), ("press", "Command1")])
        wait(calculator.report_open, "the report")
        named, by_id = calculator.readings()
        dialogs = [node for nodes in named.values() for node in nodes
                   if node.get("role", {}).get("value") == "alertdialog"]
        self.assertEqual(len(dialogs), 1)
        dialog = dialogs[0]
        self.assertEqual(properties(dialog).get("modal"), True)
        self.assertEqual(dialog["description"]["value"].split(), OVERFLOW_TEXT.split())
        self.assertIn("OK", named)

    def test_axe_finds_no_violation_of_wcag_2_2_a_and_aa(self):
        source = axe_source()
        calculator = Calculator(self)
        page = calculator.page
        calculator.act(TYPICAL_USE[0][0])
        page.evaluate(source + "\n;true")
        run = ("axe.run(document, {runOnly: {type: 'tag', values: "
               "['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa']}})"
               ".then(r => [r.passes.length, r.violations.map(v => [v.id, v.nodes.map(n => n.target.join(' '))])])")
        for state, features in (("light", [{"name": "prefers-color-scheme", "value": "light"}]),
                                ("dark", [{"name": "prefers-color-scheme", "value": "dark"}]),
                                ("forced colours", [{"name": "forced-colors", "value": "active"}]),
                                ("report open", [{"name": "prefers-color-scheme", "value": "light"}]),
                                ("report open, dark", [{"name": "prefers-color-scheme", "value": "dark"}])):
            with self.subTest(state):
                page.call("Emulation.setEmulatedMedia", features=features)
                if state.startswith("report") and not calculator.report_open():
                    calculator.act([("type", "Text6", "200"), ("press", "Command1")])
                    wait(calculator.report_open, "the report")
                passed, violations = page.evaluate(run)
                self.assertEqual(violations, [])
                # The rules ran: the page passes a good many of them.
                self.assertGreater(passed, 10)


def axe_source():
    """axe-core as package-lock.json pins it, installed with npm ci into the
    output folder once for each lock."""
    folder = OUT / "axe"
    lock = (HERE / "package-lock.json").read_text()
    script = folder / "node_modules" / "axe-core" / "axe.min.js"
    if not script.exists() or (folder / "package-lock.json").read_text() != lock:
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        for name in ("package.json", "package-lock.json"):
            shutil.copy(HERE / name, folder / name)
        if not shutil.which("npm"):
            raise RuntimeError("axe-core is installed with npm, which is missing: apt-get install npm")
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--ignore-scripts"], cwd=folder, check=True,
                       stdout=subprocess.DEVNULL, timeout=300)
    return script.read_text()


class Offline(unittest.TestCase):
    """The service worker: offline after one visit, and a new build's page in
    place of the old one at the next visit."""

    def served(self, name):
        """A copy of the site of its own, served on a port of its own."""
        folder = pathlib.Path(tempfile.mkdtemp(prefix=f"{name}.", dir=Page.folder))
        shutil.copytree(SITE, folder / "site")
        server = Server(folder / "site")
        self.addCleanup(server.stop)
        return folder / "site", server

    @staticmethod
    def reload_offline(page, server):
        """The page reloaded with the network off and the server gone as
        well: nothing can come from the network."""
        page.call("Network.enable")
        page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
        server.stop()
        page.call("Page.reload", ignoreCache=True)
        page.wait_ready()

    @staticmethod
    def kept(page):
        """Once the worker controls the page: the names of its caches and
        whether index.html is kept."""
        return wait(lambda: page.evaluate(
            "navigator.serviceWorker.controller ? caches.keys().then(async names => [names,"
            " !!(await caches.match('index.html'))]) : null"), "the service worker to take the page over", 30)

    def test_after_one_visit_the_page_opens_and_computes_offline(self):
        site, server = self.served("offline")
        calculator = Calculator(self, url=server.url)
        page = calculator.page
        self.kept(page)
        self.reload_offline(page, server)
        calculator.act(TYPICAL_USE[0][0])
        self.assertEqual(calculator.text("Label4"), " 64.75")
        self.assertEqual(calculator.text("Label6"), " 0.65")
        self.assertTrue(page.evaluate("[...document.images].length == 0 && "
                                      "getComputedStyle(document.getElementById('Form1')).backgroundImage != 'none'"))

    def test_a_new_build_replaces_the_old_one(self):
        site, server = self.served("update")
        calculator = Calculator(self, url=server.url)
        page = calculator.page
        names, _ = self.kept(page)
        self.assertEqual(len(names), 1)
        # Build B: one byte of the page changed, and a worker of its own,
        # which knows the page's new content.
        index = (site / "index.html").read_text()
        self.assertIn("<title> ", index)
        (site / "index.html").write_text(index.replace("<title> ", "<title>B", 1))
        worker = (site / "sw.js").read_text()
        old = re.search(r'"tyrecalc-([0-9a-f]+)"', worker).group(1)
        worker = worker.replace(old, old[::-1], 1)
        digest = hashlib.sha256((site / "index.html").read_bytes()).hexdigest()
        worker, known = re.subn(r'("index\.html": ")[0-9a-f]+', lambda m: m.group(1) + digest[:32], worker)
        self.assertEqual(known, 1, "the worker's list of files holds no index.html")
        (site / "sw.js").write_text(worker)
        for name in ("index.html.gz", "sw.js.gz"):
            (site / name).unlink()
        page.call("Page.navigate", url=server.url)
        page.wait_ready()
        self.assertTrue(page.evaluate("document.title.startsWith('B')"), "the old build's page showed")
        # Once the new worker has taken over, only its cache is left, and it
        # holds build B: offline, B opens.
        wait(lambda: page.evaluate(f"caches.keys().then(n => n.length == 1 && n[0] == 'tyrecalc-{old[::-1]}')"),
             "the old build's cache to go", 30)
        self.reload_offline(page, server)
        self.assertTrue(page.evaluate("document.title.startsWith('B')"), "offline, the old build's page showed")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: check.py SITE NATIVE_WINDOW OUT_DIR [unittest arguments]")
    SITE, NATIVE, OUT = (pathlib.Path(a).resolve() for a in sys.argv[1:4])
    OUT.mkdir(parents=True, exist_ok=True)
    # A TERM (a timeout, CI giving up) ends the run as Ctrl+C does, so that
    # the servers and every browser end with it.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    Page.folder = tempfile.mkdtemp(prefix="tyrecalc-browser-check.")
    started = time.monotonic()
    try:
        SERVER = Server(SITE)
        try:
            program = unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2, exit=False)
        finally:
            for page in Page.open_pages:
                page.close()
            SERVER.stop()
    finally:
        shutil.rmtree(Page.folder, ignore_errors=True)
    print(f"browser check: {time.monotonic() - started:.0f} s", file=sys.stderr)
    sys.exit(0 if program.result.wasSuccessful() else 1)
