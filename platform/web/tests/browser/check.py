#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser build in Debian's headless chromium, driven through the
DevTools protocol as a user drives it: every key and click is an Input event
on the page, at the place where the desktop window has that control.

  check.py SITE NATIVE_WINDOW OUT_DIR

SITE is the built site (build/web/site), served here by scripts/serve.sh on a
free loopback port; NATIVE_WINDOW the helper that draws the desktop window
offscreen (native_window.cpp). The checks, each a unittest case:

- Use: the typical use and a table of other cases typed in. The results
  are read from the page's pixels: after each stage the page's window must
  equal, to the pixel, the desktop window after the same keys and clicks
  with the design's expected values written into its result labels (the
  worked examples, in the labels' own text: a blank before a number that is
  not negative). A wrong digit on the page is a few dozen differing pixels
  and fails. Qt 6.4's wasm platform gives no accessibility tree to read
  instead. The labels' Copy menu, the other way to read them, has a test of
  its own: each result copied, from the menu's keys and with the mouse. On
  an emulated phone, a tap on a field must leave the browser's focus in a
  text input (so that the phone shows its keyboard), and what that
  keyboard enters must reach the field.
- Look: the page's window after the typical use, at device pixel ratios 1
  and 2, compared pixel by pixel with the desktop window after the same use,
  drawn offscreen with the same fonts drawn the same way (fonts.conf:
  Liberation Sans for Arial and MS Sans Serif, anti-aliased in grey without
  hinting, as Qt's wasm platform draws it with FreeType and no fontconfig).
- ScreenReader, from Qt 6.8 (skipped before): the names, roles and values
  in chromium's accessibility tree once the page's screen reader is on.

Tolerance, for both: both sides are the same Qt widgets with the same style,
font file and rasteriser, so they agree to the pixel where the page is right.
Measured: at ratio 1 every pixel is equal; at ratio 2 one button face's
gradient differs, by at most 10 of 255 levels. A pixel counts as different
when a channel differs by more than PIXEL_TOLERANCE (16), which takes in
such shading, and at most DIFFERENT_PIXELS (20) may differ, room for a stray
edge pixel, where one digit changed is some 50 pixels and one control moved
by a pixel several hundred. Pictures of each comparison, with the differing
pixels in red, go to OUT_DIR.
"""

import base64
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

ROOT = pathlib.Path(__file__).resolve().parents[4]
SERVE = ROOT / "scripts" / "serve.sh"
CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"

# A channel difference up to this is shading, not a different pixel.
PIXEL_TOLERANCE = 16
# How many of the window's pixels may differ by more than that.
DIFFERENT_PIXELS = 20
FONTS = pathlib.Path(__file__).resolve().parent / "fonts.conf"

SITE = NATIVE = OUT = None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """scripts/serve.sh on the site, on a free loopback port."""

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
        self.process.send_signal(signal.SIGTERM)
        self.process.communicate(timeout=30)


class Page:
    """One headless chromium with one page, spoken to over the DevTools
    protocol."""

    open_pages = []
    # Every browser's profile and temporary files go in one folder of the
    # run's, removed as the run ends, however it ends.
    folder = None

    def __init__(self, ratio, width=800, height=700):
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
        # Chromium's own temporary folders (its singleton socket's) in the
        # page's, where a killed browser cannot leave them behind.
        env = {**os.environ, "TMPDIR": str(temporary)}
        self.browser = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        Page.open_pages.append(self)
        active = self.profile / "DevToolsActivePort"
        deadline = time.monotonic() + 30
        while not (active.exists() and len(active.read_text().split()) == 2):
            if time.monotonic() > deadline or self.browser.poll() is not None:
                raise RuntimeError("chromium did not open its DevTools port")
            time.sleep(0.05)
        port = active.read_text().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10))
        page = next(t for t in targets if t["type"] == "page")
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=30,
                                                  suppress_origin=True)
        self.next_id = 0
        self.ratio = ratio
        self.width, self.height = width, height
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                  mobile=False)
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)
        self.console = []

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
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url):
        origin = re.match(r"https?://[^/]+", url).group(0)
        self.call("Browser.grantPermissions", origin=origin,
                  permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        self.call("Page.navigate", url=url)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png", captureBeyondViewport=False)["data"]
        pathlib.Path(path).write_bytes(base64.b64decode(data))
        return path

    def mouse(self, kind, x, y, button="none", clicks=0):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button, clickCount=clicks,
                  buttons={"none": 0, "left": 1, "right": 2}[button] if kind == "mousePressed" else 0)

    def tap(self, x, y):
        """A finger's tap, at CSS pixels of the page's layout."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def click(self, x, y, button="left"):
        self.mouse("mouseMoved", x, y)
        self.mouse("mousePressed", x, y, button, 1)
        self.mouse("mouseReleased", x, y, button, 1)

    # key name: (code, Windows virtual key code, text)
    KEYS = {"Tab": ("Tab", 9, None), "Enter": ("Enter", 13, "\r"), "Escape": ("Escape", 27, None),
            "ArrowDown": ("ArrowDown", 40, None), " ": ("Space", 32, " "), ".": ("Period", 190, "."),
            "-": ("Minus", 189, "-"), "Backspace": ("Backspace", 8, None)}
    KEYS.update({str(d): (f"Digit{d}", 48 + d, str(d)) for d in range(10)})

    def key(self, name):
        code, virtual, text = self.KEYS[name]
        down = {"type": "keyDown" if text else "rawKeyDown", "key": name, "code": code,
                "windowsVirtualKeyCode": virtual, "nativeVirtualKeyCode": virtual}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=name, code=code, windowsVirtualKeyCode=virtual,
                  nativeVirtualKeyCode=virtual)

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
    env = {**os.environ, "QT_QPA_PLATFORM": "offscreen", "QT_SCALE_FACTOR": str(ratio), "FONTCONFIG_FILE": str(FONTS)}
    result = subprocess.run([str(NATIVE), *map(str, args)], env=env, capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise RuntimeError(f"native_window {' '.join(map(str, args))}: {result.stderr}")
    return result.stdout


def compare(native_picture, page_picture, diff_picture):
    return json.loads(native("compare", native_picture, page_picture, diff_picture, PIXEL_TOLERANCE))


class Calculator:
    """The page with the calculator on it, and the controls where the desktop
    window has them."""

    SENTINEL = "(nothing copied)"
    drawn = set()

    # A phone's browser as the page sees it: a touch screen, and Android in
    # the user agent and the platform.
    PHONE_AGENT = ("Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) "
                   "Chrome/120.0.0.0 Mobile Safari/537.36")

    def __init__(self, test, ratio=1, phone=False):
        self.test = test
        self.page = Page(ratio)
        test.addCleanup(self.page.close)
        if phone:
            # Set before the page loads: Qt reads them as it starts.
            self.page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
            self.page.call("Emulation.setUserAgentOverride", userAgent=self.PHONE_AGENT, platform="Linux armv8l")
        self.ratio = ratio
        self.boxes = json.loads(native("geometry"))["controls"]
        # Drawn once a run: a picture left by an earlier run may be another
        # build's.
        self.fresh = OUT / f"native-fresh-x{ratio}.png"
        if ratio not in Calculator.drawn:
            native("grab", "fresh", self.fresh, ratio=ratio)
            Calculator.drawn.add(ratio)
        self.page.open(SERVER.url)
        self.origin = self.wait_for_window()

    def wait_for_window(self):
        """The window's top left corner on the page, in CSS pixels, once the
        page shows the fresh window."""
        deadline = time.monotonic() + 60
        shot = OUT / f"page-loading-x{self.ratio}.png"
        while True:
            time.sleep(0.25)
            self.page.screenshot(shot)
            found = compare(self.fresh, shot, OUT / f"diff-loading-x{self.ratio}.png")
            if found["over"] <= DIFFERENT_PIXELS:
                return found["x"] / self.ratio, found["y"] / self.ratio
            # The page's own word that the program failed or ended.
            status = self.page.evaluate(
                "(s => s && getComputedStyle(s).display != 'none' ? s.textContent : '')"
                "(document.getElementById('status'))")
            if status and not status.startswith("Loading"):
                self.test.fail(f"the page says: {status}; console: {self.page.console[-5:]}")
            if time.monotonic() > deadline:
                self.test.fail(f"the page never showed the window: {found}; console: {self.page.console[-5:]}")

    def centre(self, name):
        box = self.boxes[name]
        return self.origin[0] + box["x"] + box["width"] / 2, self.origin[1] + box["y"] + box["height"] / 2

    def press(self, name):
        self.page.click(*self.centre(name))

    def type_into(self, field, text):
        self.press(field)
        self.page.type(text)

    def copied(self, label, route="keys"):
        """What the label's Copy gives, or "" where its Copy is disabled (an
        empty label copies nothing). The menu opens at the pointer, Copy its
        first item: chosen with the arrow key and Return ("keys"), or
        clicked ("mouse")."""
        self.page.evaluate(f"navigator.clipboard.writeText({json.dumps(self.SENTINEL)})")
        x, y = self.centre(label)
        self.page.mouse("mouseMoved", x, y)
        self.page.mouse("mousePressed", x, y, "right", 1)
        self.page.mouse("mouseReleased", x, y, "right", 1)
        time.sleep(0.1)
        if route == "keys":
            self.page.key("ArrowDown")
            self.page.key("Enter")
        else:
            self.page.click(x + 20, y + 8)
        deadline = time.monotonic() + 3
        text = self.SENTINEL
        while text == self.SENTINEL and time.monotonic() < deadline:
            time.sleep(0.05)
            text = self.page.evaluate("navigator.clipboard.readText()")
        if text == self.SENTINEL:
            self.page.key("Escape")
            return ""
        return text

    def away(self):
        """The pointer off the window, so that no control shows hover."""
        self.page.mouse("mouseMoved", 1, 1)


# The typical use and the other cases, each a list of stages: what the user
# does, then what the result labels give. An action is ("type", field, text)
# or ("press", control). Expected values: the design's worked examples.
TYPICAL_SIZES = [("type", "Text1", "205"), ("type", "Text2", "65"), ("type", "Text3", "15"),
                 ("type", "Text7", "195"), ("type", "Text8", "65"), ("type", "Text9", "15")]
TYPICAL_USE = [
    (TYPICAL_SIZES + [("press", "Command1"), ("press", "Check1"), ("press", "Check4"), ("press", "Command3")],
     {"Label4": "64.75", "Label19": "63.45", "Label11": "98", "Label10": "102", "Label6": "0.65"}),
    ([("press", "Command7")],
     {"Label4": "25.49", "Label19": "24.98", "Label11": "98", "Label10": "102", "Label6": "0.25"}),
]
CASES = {
    "the typical use": TYPICAL_USE,
    "section and diameter rows, compared, in both units": [
        ([("type", "Text4", "750"), ("type", "Text5", "16"), ("type", "Text6", "31"), ("press", "Command1"),
          ("press", "Check2"), ("press", "Check3"), ("press", "Command3")],
         {"Label8": "78.74", "Label13": "78.74", "Label10": "100", "Label11": "100", "Label6": "0"}),
        ([("press", "Command7")], {"Label8": "31", "Label13": "31", "Label10": "100", "Label11": "100",
                                   "Label6": "0"}),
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
    "one tyre marked is no pair": [
        (TYPICAL_SIZES + [("press", "Command1"), ("press", "Check1"), ("press", "Command3")],
         {"Label4": "64.75", "Label10": "--", "Label11": "--", "Label6": "--"}),
    ],
    "there and back again": [
        ([("type", "Text1", "205"), ("type", "Text2", "65"), ("type", "Text3", "15"), ("press", "Command1"),
          ("press", "Command7"), ("press", "Command7")], {"Label4": "64.74"}),
    ],
    "reset empties the sizes and diameters, not the comparison": [
        (TYPICAL_USE[0][0] + [("press", "Command5"), ("press", "Command1")],
         {"Label4": "", "Label19": "", "Label10": "102", "Label11": "98", "Label6": "0.65"}),
    ],
}


def act(calculator, actions):
    for action in actions:
        if action[0] == "type":
            calculator.type_into(action[1], action[2])
        else:
            calculator.press(action[1])


def caption(value):
    """A result as its label shows it: a blank before a number that is not
    negative."""
    return " " + value if value and value[0].isdigit() else value


class Use(unittest.TestCase):
    def assert_shows(self, calculator, actions, expected, name):
        """The page's window equals the desktop window after ACTIONS with
        EXPECTED ({label: result}) in its labels."""
        calculator.away()
        time.sleep(0.3)
        tag = re.sub(r"\W+", "-", name)
        shot = calculator.page.screenshot(OUT / f"page-{tag}.png")
        case = OUT / f"case-{tag}.json"
        case.write_text(json.dumps({"actions": actions, "captions": {k: caption(v) for k, v in expected.items()}}))
        wanted = OUT / f"native-{tag}.png"
        native("case", case, wanted, ratio=calculator.ratio)
        found = compare(wanted, shot, OUT / f"diff-{tag}.png")
        self.assertLessEqual(found["over"], DIFFERENT_PIXELS,
                             f"{name}: the page differs from the expected window at {found}")

    def test_cases(self):
        for name, stages in CASES.items():
            with self.subTest(name):
                calculator = Calculator(self)
                done, expected = [], {}
                for number, (actions, results) in enumerate(stages, 1):
                    act(calculator, actions)
                    done += actions
                    expected.update(results)
                    self.assert_shows(calculator, done, expected, f"{name} {number}")
                calculator.page.close()

    def test_copy_gives_the_result_to_the_clipboard(self):
        # The worked example's results, each copied as the number alone; an
        # empty diameter's Copy is disabled and leaves the clipboard as it was.
        calculator = Calculator(self)
        act(calculator, TYPICAL_USE[0][0])
        expected = {**TYPICAL_USE[0][1], "Label13": ""}
        for route in ("keys", "mouse"):
            with self.subTest(route):
                self.assertEqual({label: calculator.copied(label, route) for label in expected}, expected)

    def test_a_tap_on_a_field_on_a_phone_opens_its_keyboard(self):
        # A phone shows its keyboard while the browser's focus is in a text
        # input: each tapped field must put it in one, and the digits that the
        # keyboard then enters must reach the field. The page is found as a
        # desktop browser shows it, then used as a phone shows it (390 x 844
        # CSS pixels, laid out at the window's width), both at a phone's pixel
        # ratio of 3. The typed sizes are read back through the diameter they
        # give, copied with the mouse: Qt draws only what changes after the
        # switch to the phone's layout, so the window cannot be compared.
        calculator = Calculator(self, ratio=3, phone=True)
        page = calculator.page
        page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
        for field, text in (("Text1", "205"), ("Text2", "65"), ("Text3", "15")):
            page.tap(*calculator.centre(field))
            focused = page.evaluate("document.activeElement.tagName")
            self.assertIn(focused, ("INPUT", "TEXTAREA"), f"the browser's focus after a tap on {field}")
            for character in text:
                page.call("Input.insertText", text=character)
        page.tap(*calculator.centre("Command1"))
        self.assertEqual(calculator.copied("Label4", "mouse"), "64.75")

    def test_overflow_report_over_the_window_closes_from_the_keyboard(self):
        # Row 1 computes, row 5's 200 inches in centimetres overflows, and
        # the command stops there: row 6 is not reached.
        calculator = Calculator(self)
        act(calculator, [("type", "Text1", "205"), ("type", "Text2", "65"), ("type", "Text3", "15"),
                              ("type", "Text6", "200"), ("type", "Text12", "31")])
        calculator.away()
        before = calculator.page.screenshot(OUT / "overflow-before.png")
        calculator.press("Command1")
        calculator.away()
        time.sleep(0.5)
        shown = calculator.page.screenshot(OUT / "overflow-shown.png")
        report = compare(before, shown, OUT / "diff-overflow-shown.png")
        # A report covers a good part of the window, and only the window.
        self.assertGreater(report["over"], 5000, report)
        spread = report["spread"]
        left, top = (v * calculator.ratio for v in calculator.origin)
        width, height = (v * calculator.ratio for v in (543, 556))
        self.assertGreaterEqual(spread["x"], left, report)
        self.assertGreaterEqual(spread["y"], top, report)
        self.assertLessEqual(spread["x"] + spread["width"], left + width, report)
        self.assertLessEqual(spread["y"] + spread["height"], top + height, report)
        calculator.page.key("Enter")
        time.sleep(0.5)
        closed = calculator.page.screenshot(OUT / "overflow-closed.png")
        after = compare(before, closed, OUT / "diff-overflow-closed.png")
        self.assertLess(after["over"], report["over"] / 4, "the report stayed open")
        self.assert_shows(calculator, [("type", "Text1", "205"), ("type", "Text2", "65"), ("type", "Text3", "15"),
                                       ("type", "Text6", "200"), ("type", "Text12", "31"), ("press", "Command1")],
                          {"Label4": "64.75", "Label13": "", "Label26": ""}, "overflow")


# What a screen reader finds on the page, by accessible name, as the window
# names its controls: each field, toggle, button and result, by the role it
# has there. Results are read-only text boxes; a field is one that takes text.
FIELD, RESULT, TOGGLE, BUTTON = "field", "result", "toggle", "button"
METRIC = ("width in millimetres", "aspect ratio in percent", "rim in inches")
ACCESSIBLE = {
    **{f"row {r} {what}": FIELD for r in (1, 2) for what in METRIC},
    **{f"row {r} {what}": FIELD for r in (3, 4) for what in ("section in hundredths of an inch", "rim in inches")},
    **{f"row {r} overall diameter in inches": FIELD for r in (5, 6)},
    **{f"mark row {r} for comparison": TOGGLE for r in range(1, 7)},
    **{f"row {r} diameter": RESULT for r in range(1, 7)},
    "percentage of the second tyre against the first": RESULT,
    "percentage of the first tyre against the second": RESULT,
    "axle lift": RESULT,
    **{caption: BUTTON for caption in ("reset all values", "set imperial", "compute diam", "compare")},
}
# The result labels of the use cases above, by their accessible names.
RESULT_NAMES = {"Label4": "row 1 diameter", "Label19": "row 2 diameter",
                "Label11": "percentage of the second tyre against the first",
                "Label10": "percentage of the first tyre against the second", "Label6": "axle lift"}
# The fields the typical use types into, by their accessible names, and the
# toggles it marks.
FIELD_NAMES = {"Text1": "row 1 width in millimetres", "Text2": "row 1 aspect ratio in percent",
               "Text3": "row 1 rim in inches", "Text7": "row 2 width in millimetres",
               "Text8": "row 2 aspect ratio in percent", "Text9": "row 2 rim in inches"}
TOGGLE_NAMES = {"Check1": "mark row 1 for comparison", "Check4": "mark row 2 for comparison"}


def page_qt_version():
    """The Qt the site was built with, as a tuple, where the page says so (it
    does from Qt 6.5); (6, 4) for the page of Qt 6.4, which does not."""
    found = re.search(r'data-qt-version="([0-9.]+)"', (SITE / "index.html").read_text())
    return tuple(int(n) for n in found.group(1).split(".")) if found else (6, 4)


class ScreenReader(unittest.TestCase):
    """From Qt 6.8 the page mirrors the window's controls as hidden HTML
    elements once a visitor presses its hidden "Enable Screen Reader" button.
    Read here as a screen reader reads them: chromium's accessibility tree."""

    def setUp(self):
        if page_qt_version() < (6, 8):
            self.skipTest("the page's Qt gives a screen reader nothing before 6.8")

    @staticmethod
    def tree(calculator):
        """{name: [node, ...]} for the named nodes of the page's accessibility
        tree, leaving out the text inside them."""
        nodes = calculator.page.call("Accessibility.getFullAXTree")["nodes"]
        named = {}
        for node in nodes:
            name = node.get("name", {}).get("value", "")
            text = node.get("role", {}).get("value") in ("StaticText", "InlineTextBox")
            if name and not text and not node.get("ignored"):
                named.setdefault(name, []).append(node)
        return named

    @staticmethod
    def properties(node):
        return {p["name"]: p["value"].get("value") for p in node.get("properties", [])}

    @classmethod
    def kind(cls, node):
        role = node.get("role", {}).get("value")
        properties = cls.properties(node)
        if role == "textbox":
            return RESULT if properties.get("readonly") else FIELD
        return {"checkbox": TOGGLE, "button": BUTTON}.get(role, role)

    @classmethod
    def reading(cls, node):
        """What a screen reader says a node holds: a toggle's state, else its value."""
        properties = cls.properties(node)
        if "checked" in properties:
            return properties["checked"]
        return node.get("value", {}).get("value", "")

    def enable(self, calculator):
        """Presses the hidden button as a screen reader does: its click."""
        calculator.page.call("Accessibility.enable")
        calculator.page.call("DOM.enable")
        buttons = self.tree(calculator).get("Enable Screen Reader", [])
        self.assertEqual(len(buttons), 1, "no single Enable Screen Reader button")
        found = calculator.page.call("DOM.resolveNode", backendNodeId=buttons[0]["backendDOMNodeId"])
        calculator.page.call("Runtime.callFunctionOn", objectId=found["object"]["objectId"],
                             functionDeclaration="function () { this.click(); }")

    def wait_for(self, calculator, wanted):
        """{name: reading} of the names in WANTED once they read so, or as
        they last read when a few seconds have passed."""
        deadline = time.monotonic() + 10
        while True:
            named = self.tree(calculator)
            found = {name: self.reading(named[name][0]) if name in named else None for name in wanted}
            if found == wanted or time.monotonic() > deadline:
                return found
            time.sleep(0.2)

    def test_every_control_is_named_in_its_role(self):
        calculator = Calculator(self)
        self.enable(calculator)
        self.wait_for(calculator, {name: "" for name, kind in ACCESSIBLE.items() if kind == RESULT})
        named = self.tree(calculator)
        found = {name: sorted(self.kind(node) for node in named.get(name, [])) for name in ACCESSIBLE}
        self.assertEqual(found, {name: [kind] for name, kind in ACCESSIBLE.items()})
        self.assertNotIn("Enable Screen Reader", named, "the enable button stayed")

    def test_a_toggle_reads_marked_then_unmarked(self):
        calculator = Calculator(self)
        self.enable(calculator)
        for number, state in enumerate(("true", "false", "true"), 1):
            calculator.press("Check2")
            wanted = {"mark row 3 for comparison": state}
            self.assertEqual(self.wait_for(calculator, wanted), wanted, f"press {number}")

    def test_the_typical_use_reads_as_the_window_shows_it(self):
        # Turned on before the use, the mirror must follow every change; after
        # it, it must start with what the window shows.
        typed = {FIELD_NAMES[field]: text for _, field, text in TYPICAL_SIZES}
        for enabled in ("before the use", "after the use"):
            with self.subTest(enabled=enabled):
                calculator = Calculator(self)
                if enabled == "before the use":
                    self.enable(calculator)
                for number, (actions, results) in enumerate(TYPICAL_USE):
                    act(calculator, actions)
                    if enabled == "after the use" and number == 0:
                        self.enable(calculator)
                    wanted = {**typed, **{RESULT_NAMES[label]: value for label, value in results.items()},
                              **{name: "true" for name in TOGGLE_NAMES.values()},
                              "mark row 3 for comparison": "false"}
                    self.assertEqual(self.wait_for(calculator, wanted), wanted, f"stage {number + 1}")
                calculator.page.close()


class Look(unittest.TestCase):
    def test_the_typical_use_looks_as_on_the_desktop(self):
        for ratio in (1, 2):
            with self.subTest(ratio=ratio):
                expected = OUT / f"native-typical-x{ratio}.png"
                native("grab", "typical", expected, ratio=ratio)
                calculator = Calculator(self, ratio)
                for actions, _ in TYPICAL_USE[:1]:
                    act(calculator, actions)
                calculator.away()
                time.sleep(0.5)
                shot = calculator.page.screenshot(OUT / f"page-typical-x{ratio}.png")
                found = compare(expected, shot, OUT / f"diff-typical-x{ratio}.png")
                print(f"ratio {ratio}: {found['over']} of {found['pixels']} pixels differ by more than "
                      f"{PIXEL_TOLERANCE}, largest difference {found['largest']}", file=sys.stderr)
                self.assertLessEqual(found["over"], DIFFERENT_PIXELS, found)
                calculator.page.close()


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit("usage: check.py SITE NATIVE_WINDOW OUT_DIR [unittest arguments]")
    SITE, NATIVE, OUT = (pathlib.Path(a).resolve() for a in sys.argv[1:4])
    OUT.mkdir(parents=True, exist_ok=True)
    # A TERM (a timeout, CI giving up) ends the run as Ctrl+C does, so that
    # the server and every browser end with it.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    Page.folder = tempfile.mkdtemp(prefix="tyrecalc-browser-check.")
    try:
        SERVER = Server(SITE)
        try:
            unittest.main(argv=[sys.argv[0], *sys.argv[4:]], verbosity=2)
        finally:
            for page in Page.open_pages:
                page.close()
            SERVER.stop()
    finally:
        shutil.rmtree(Page.folder, ignore_errors=True)
