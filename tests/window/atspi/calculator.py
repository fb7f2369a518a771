# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The calculator as a screen reader user's tools see it over AT-SPI.

Controls are found the way assistive technology finds them, by their
accessible name: input fields, toggles and result labels by their role, push
buttons by their caption. A result's value is its text. Every read goes to the
application afresh, and every wait polls against a deadline, since a press is
carried out a little later than it is requested.
"""

import os
import time

import pyatspi

# Generous, for sanitized builds on a busy machine; a passing run never waits
# this long.
TIMEOUT = float(os.environ.get("ATSPI_TIMEOUT_SECONDS", "30"))
POLL = 0.05

# The sizes of the typical use: rows 1 and 2 in metric notation.
METRIC_FIELDS = ("width in millimetres", "aspect ratio in percent", "rim in inches")
TYPICAL_ROWS = {
    1: ("205", "65", "15"),
    2: ("195", "65", "15"),
}

# The comparison's results, by their accessible names.
SECOND_AGAINST_FIRST = "percentage of the second tyre against the first"
FIRST_AGAINST_SECOND = "percentage of the first tyre against the second"

# What the typical use shows once compared, in each unit.
TYPICAL_IN_CENTIMETRES = {
    "row 1 diameter": "64.75",
    "row 2 diameter": "63.45",
    SECOND_AGAINST_FIRST: "98",
    FIRST_AGAINST_SECOND: "102",
    "axle lift": "0.65",
}
TYPICAL_IN_INCHES = {
    "row 1 diameter": "25.49",
    "row 2 diameter": "24.98",
    SECOND_AGAINST_FIRST: "98",
    FIRST_AGAINST_SECOND: "102",
    "axle lift": "0.25",
}


class Timeout(AssertionError):
    pass


def poll(what, probe, timeout=TIMEOUT):
    """Calls probe() until it returns something other than None; returns that."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = probe()
            if result is not None:
                return result
        except Exception as error:  # a widget going away mid-walk, a busy bus
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error!r})" if last_error else ""
            raise Timeout(f"timed out after {timeout:.0f}s waiting for {what}{detail}")
        time.sleep(POLL)


def fresh(accessible):
    accessible.clearCache()
    return accessible


def descendants(root):
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        stack.extend(reversed([fresh(child) for child in node]))


def find(root, name=None, role=None):
    for node in descendants(root):
        if name is not None and node.name != name:
            continue
        if role is not None and node.getRole() != role:
            continue
        return node
    return None


class Calculator:
    def __init__(self, pid):
        self.pid = pid
        self.app = poll(f"an accessible application with process id {pid}", self._find_app)
        # The window is up once its first button is.
        self.window = poll("the calculator window", self._find_window)

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.pid:
                return app
        return None

    def _find_window(self):
        for child in fresh(self.app):
            if child is not None and child.getRole() != pyatspi.ROLE_ALERT:
                if find(child, name="compute diam", role=pyatspi.ROLE_PUSH_BUTTON):
                    return child
        return None

    def control(self, name, root=None):
        root = root or self.window
        return poll(f"a control {name!r}", lambda: find(root, name=name))

    # Input fields ---------------------------------------------------------

    def field_text(self, name):
        text = self.control(name=name).queryText()
        return text.getText(0, -1)

    def type_into(self, name, text):
        """Clicks into the field, as a user does before typing, and types text."""
        field = self.control(name=name)
        self.click(field)
        poll(f"keyboard focus in {name!r}",
             lambda: True if fresh(field).getState().contains(pyatspi.STATE_FOCUSED) else None)
        pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)
        self.wait_for(lambda: self.field_text(name), text, f"the text of {name!r}")

    def focus(self, name):
        """Moves the keyboard focus to the control, as a screen reader does."""
        control = self.control(name=name)
        control.queryComponent().grabFocus()
        poll(f"keyboard focus on {name!r}",
             lambda: True if fresh(control).getState().contains(pyatspi.STATE_FOCUSED) else None)

    def key(self, keysym):
        """Presses and releases the key, through the X server."""
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)

    def click(self, accessible):
        x, y, width, height = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, pyatspi.MOUSE_B1C)

    # Buttons and toggles --------------------------------------------------

    def press(self, name, root=None):
        """Runs the control's default action, as a screen reader's "activate"
        does: "Press" for a push button, "Toggle" for a toggle."""
        button = self.control(name=name, root=root)
        action = button.queryAction()
        default = action.getName(0) if action.nActions else None
        if default not in ("Press", "Toggle"):
            raise AssertionError(f"{name!r} has {default!r} as its default action, not a press")
        action.doAction(0)

    def is_pressed(self, name):
        states = fresh(self.control(name=name)).getState()
        return states.contains(pyatspi.STATE_CHECKED) or states.contains(pyatspi.STATE_PRESSED)

    def mark(self, row):
        """Presses a row's toggle and waits until it shows pressed."""
        name = f"mark row {row} for comparison"
        self.press(name)
        self.wait_for(lambda: self.is_pressed(name), True, f"the mark on row {row}")

    def type_metric_rows(self, rows=TYPICAL_ROWS):
        for row, values in rows.items():
            for field, value in zip(METRIC_FIELDS, values):
                self.type_into(f"row {row} {field}", value)

    def compare_typical_rows(self):
        """The typical use from a fresh window: types rows 1 and 2, computes,
        marks both and compares, waiting for each result in centimetres."""
        self.type_metric_rows()
        self.press("compute diam")
        self.wait_shown("row 1 diameter", TYPICAL_IN_CENTIMETRES["row 1 diameter"])
        self.wait_shown("row 2 diameter", TYPICAL_IN_CENTIMETRES["row 2 diameter"])
        self.mark(1)
        self.mark(2)
        self.press("compare")
        self.wait_all_shown(TYPICAL_IN_CENTIMETRES)

    def wait_all_shown(self, texts_by_name):
        for name, text in texts_by_name.items():
            self.wait_shown(name, text)

    # Results --------------------------------------------------------------

    def shown(self, name):
        """The value that the label of that name shows: its text."""
        text = fresh(self.control(name=name)).queryText()
        return text.getText(0, -1)

    def wait_for(self, read, expected, what):
        seen = []

        def probe():
            value = read()
            seen[:] = [value]
            return value if value == expected else None

        try:
            return poll(f"{what} to be {expected!r}", probe)
        except Timeout as error:
            raise AssertionError(f"{error}; it is {seen[0]!r}" if seen else str(error)) from None

    def wait_shown(self, name, expected):
        return self.wait_for(lambda: self.shown(name), expected, repr(name))

    def description(self, name):
        """What the control says it is for, after its name: its tooltip."""
        return fresh(self.control(name=name)).description

    def wait_description(self, name, expected):
        return self.wait_for(lambda: self.description(name), expected, f"the description of {name!r}")

    # The error report -----------------------------------------------------

    def alert(self):
        def probe():
            for child in fresh(self.app):
                if child is not None and child.getRole() == pyatspi.ROLE_ALERT:
                    return child
            return None

        return poll("an alert", probe)

    def no_alert(self):
        def probe():
            for child in fresh(self.app):
                if child is not None and child.getRole() == pyatspi.ROLE_ALERT:
                    return None
            return True

        poll("the alert to close", probe)


def texts(root):
    """Every name and text under root, for reading what an alert says."""
    found = []
    for node in descendants(root):
        if node.name:
            found.append(node.name)
        if "Text" in pyatspi.listInterfaces(node):
            found.append(node.queryText().getText(0, -1))
    return found
