# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Works the real calculator window over AT-SPI, as a screen reader user would.

Run by session.sh, which starts the program on a private X server with its
accessibility bus and passes its process id in TYRECALC_PID.
"""

import os
import pathlib
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pyatspi  # noqa: E402

from calculator import (  # noqa: E402
    FIRST_AGAINST_SECOND,
    METRIC_FIELDS,
    SECOND_AGAINST_FIRST,
    TYPICAL_IN_CENTIMETRES,
    TYPICAL_IN_INCHES,
    TYPICAL_ROWS,
    Calculator,
    descendants,
    fresh,
    texts,
)

ALL_FIELDS = [
    *(f"row {row} {field}" for row in (1, 2) for field in METRIC_FIELDS),
    *(f"row {row} {field}" for row in (3, 4) for field in ("section in hundredths of an inch", "rim in inches")),
    *(f"row {row} overall diameter in inches" for row in (5, 6)),
]
DIAMETERS = [f"row {row} diameter" for row in range(1, 7)]
# X keysyms.
RETURN = 0xFF0D
BACKSPACE = 0xFF08
KEYPAD_ENTER = 0xFF8D


def row(number, *inputs):
    """What a row says, left to right: its inputs and separators as given,
    then its diameter, its unit and its toggle."""
    return [
        *((f"row {number} {what}" if what not in ("/", "R", '"') else what) for what in inputs),
        f"row {number} diameter",
        f"row {number} unit",
        f"mark row {number} for comparison",
    ]


# What a screen reader is told about each field and toggle, after its name.
DESCRIPTIONS = {
    **{f"row {r} width in millimetres": f"Row {r}: the tyre's width in millimetres.\nFor 205/65 R 15, type 205."
       for r in (1, 2)},
    **{f"row {r} aspect ratio in percent":
       f"Row {r}: the aspect ratio, the sidewall's height in percent of the width.\nFor 205/65 R 15, type 65."
       for r in (1, 2)},
    **{f"row {r} rim in inches": f"Row {r}: the rim diameter in inches.\nFor 205/65 R 15, type 15." for r in (1, 2)},
    **{f"row {r} section in hundredths of an inch":
       f"Row {r}: the section in hundredths of an inch.\nFor 7.50 R 16, type 750 (7.50 inches)." for r in (3, 4)},
    **{f"row {r} rim in inches": f"Row {r}: the rim diameter in inches.\nFor 7.50 R 16, type 16." for r in (3, 4)},
    **{f"row {r} overall diameter in inches":
       f"Row {r}: the tyre's overall diameter in inches.\n"
       "For a tyre 31 inches high, type 31; decimals take a point: 28.5." for r in (5, 6)},
    **{f"mark row {r} for comparison":
       f"Row {r}: marks this tyre, shown as + while marked.\nMark two tyres to compare them, then press compare."
       for r in range(1, 7)},
}
# What the comparison's results say they are, before what is marked.
ORDER_OF_TWO = "The first is the one earlier in the row order 1, 3, 5, 2, 4, 6.\n"
RESULT_WORDS = {
    SECOND_AGAINST_FIRST: "The second marked tyre's diameter in percent of the first's.\n" + ORDER_OF_TWO,
    FIRST_AGAINST_SECOND: "The first marked tyre's diameter in percent of the second's.\n" + ORDER_OF_TWO,
    "axle lift": "The axle lift in steps of 0.05 cm:\nhow much higher the axle stands on the larger marked tyre,\n"
                 "half the difference of the two diameters.\n",
}
WHY_DASHES = ("It shows -- because the last comparison did not find exactly\n"
              "two marked tyres (set imperial and set metric compare too).\n")

# Everything a screen reader meets in the window, in the order it meets it.
READING_ORDER = [
    "reset all values", "set imperial",
    *row(1, "width in millimetres", "/", "aspect ratio in percent", "R", "rim in inches"),
    *row(2, "width in millimetres", "/", "aspect ratio in percent", "R", "rim in inches"),
    *row(3, "section in hundredths of an inch", "R", "rim in inches"),
    *row(4, "section in hundredths of an inch", "R", "rim in inches"),
    *row(5, "overall diameter in inches", '"'),
    *row(6, "overall diameter in inches", '"'),
    "compute diam", "compare",
    "ratio:", SECOND_AGAINST_FIRST, "%", FIRST_AGAINST_SECOND,
    "axle lift:", "axle lift", "axle lift unit",
    "by rq",
]


class CalculatorOverAtSpi(unittest.TestCase):
    """One session, in order: each step starts from where the one before ended."""

    @classmethod
    def setUpClass(cls):
        cls.calc = Calculator(int(os.environ["TYRECALC_PID"]))

    def test_0_the_window_is_a_frame_read_in_reading_order(self):
        window = self.calc.window
        self.assertEqual(window.getRole(), pyatspi.ROLE_FRAME)
        self.assertEqual(window.name, "QUELLMARSH courtesy of KDZ")
        children = [fresh(child) for child in window]
        self.assertEqual([child.name for child in children], READING_ORDER)
        for child in children:
            self.assertEqual(child.getIndexInParent(), children.index(child), child.name)
        # Nothing further down is left unnamed either.
        unnamed = [f"{node.getRoleName()} under {node.parent.name!r}"
                   for node in descendants(window) if not node.name]
        self.assertEqual(unnamed, [])

    def test_1_every_control_is_found_by_its_name(self):
        calc = self.calc
        for name in ALL_FIELDS:
            self.assertEqual(calc.field_text(name), "", name)
        for row in range(1, 7):
            self.assertFalse(calc.is_pressed(f"mark row {row} for comparison"), row)
            self.assertEqual(calc.shown(f"row {row} unit"), "cm", row)
            self.assertEqual(calc.shown(f"row {row} diameter"), "", row)
            self.assertEqual(calc.control(name=f"row {row} diameter").getRole(), pyatspi.ROLE_LABEL, row)
        self.assertEqual(calc.shown("axle lift unit"), "cm")
        for name in ("compute diam", "compare", "set imperial", "reset all values"):
            self.assertEqual(calc.control(name=name).getRole(), pyatspi.ROLE_PUSH_BUTTON, name)

    def test_1_every_field_and_toggle_says_what_it_is_for(self):
        calc = self.calc
        self.assertEqual(len(DESCRIPTIONS), len(ALL_FIELDS) + 6)
        for name, words in DESCRIPTIONS.items():
            self.assertEqual(calc.description(name), words, name)
        for name, words in RESULT_WORDS.items():
            self.assertEqual(calc.description(name), words + "No tyre is marked: mark two, then press compare.", name)

    def test_2_typical_use_in_centimetres(self):
        self.calc.compare_typical_rows()

    def test_3_switch_to_inches_converts_and_compares_again(self):
        calc = self.calc
        calc.press("set imperial")
        calc.wait_all_shown(TYPICAL_IN_INCHES)
        for row in range(1, 7):
            calc.wait_shown(f"row {row} unit", "in")
        calc.wait_shown("axle lift unit", "in")
        # The button now offers the way back, under its new caption.
        calc.control(name="set metric")

        calc.press("set metric")
        calc.wait_shown("row 1 unit", "cm")
        calc.control(name="set imperial")

    def test_4_a_third_mark_is_rejected_and_releases_every_toggle(self):
        calc = self.calc
        # Rows 1 and 2 are still marked from the typical use.
        calc.mark(3)
        calc.press("compare")
        calc.wait_shown(SECOND_AGAINST_FIRST, "--")
        calc.wait_shown(FIRST_AGAINST_SECOND, "--")
        calc.wait_shown("axle lift", "--")
        for row in range(1, 7):
            calc.wait_for(lambda row=row: calc.is_pressed(f"mark row {row} for comparison"), False,
                          f"the mark on row {row}")

    def test_4_b_the_results_say_why_they_show_dashes_and_follow_the_marks(self):
        calc = self.calc
        # Left by the rejected comparison: every toggle released.
        for name, words in RESULT_WORDS.items():
            calc.wait_description(name, words + WHY_DASHES + "No tyre is marked: mark two, then press compare.")
        calc.mark(5)
        for name, words in RESULT_WORDS.items():
            calc.wait_description(name, words + WHY_DASHES
                                  + "One tyre is marked, row 5: mark one more, then press compare.")
        calc.press("mark row 5 for comparison")
        calc.wait_for(lambda: calc.is_pressed("mark row 5 for comparison"), False, "the mark on row 5")
        calc.wait_description("axle lift", RESULT_WORDS["axle lift"] + WHY_DASHES
                              + "No tyre is marked: mark two, then press compare.")

    def test_5_overflow_is_reported_and_the_window_goes_on(self):
        calc = self.calc
        # 200 inches is 50800 hundredths of a centimetre: past the 16-bit range.
        calc.type_into("row 5 overall diameter in inches", "200")
        calc.press("compute diam")
        alert = calc.alert()
        said = " ".join(texts(alert))
        self.assertIn("Overflow", said)
        self.assertIn("Run-time error '6'", said)
        # The failing row shows nothing; its diameter was never written.
        self.assertEqual(calc.shown("row 5 diameter"), "")

        calc.press("OK", root=alert)
        calc.no_alert()

        # The next press is taken: reset empties every field and diameter.
        calc.press("reset all values")
        for name in DIAMETERS:
            calc.wait_shown(name, "")
        for name in ALL_FIELDS:
            calc.wait_for(lambda name=name: calc.field_text(name), "", repr(name))

        # Typing works again after the dialog has gone.
        calc.type_metric_rows({1: TYPICAL_ROWS[1]})
        calc.press("compute diam")
        calc.wait_shown("row 1 diameter", TYPICAL_IN_CENTIMETRES["row 1 diameter"])

    def test_6_return_and_keypad_enter_press_the_focused_button(self):
        calc = self.calc
        calc.press("reset all values")
        calc.wait_shown("row 1 diameter", "")
        calc.type_metric_rows({1: TYPICAL_ROWS[1]})
        # Return in a field presses nothing. Keys are taken in order: once the
        # Backspace after them has shown, they have been taken as well.
        calc.key(RETURN)
        calc.key(KEYPAD_ENTER)
        calc.key(BACKSPACE)
        calc.wait_for(lambda: calc.field_text("row 1 rim in inches"), "1", "the rim after a Backspace")
        self.assertEqual(calc.shown("row 1 diameter"), "")
        pyatspi.Registry.generateKeyboardEvent(0, "5", pyatspi.KEY_STRING)
        calc.wait_for(lambda: calc.field_text("row 1 rim in inches"), "15", "the rim typed again")

        calc.focus("compute diam")
        calc.key(RETURN)
        calc.wait_shown("row 1 diameter", TYPICAL_IN_CENTIMETRES["row 1 diameter"])
        calc.focus("set imperial")
        calc.key(KEYPAD_ENTER)
        calc.wait_shown("row 1 diameter", TYPICAL_IN_INCHES["row 1 diameter"])
        calc.control(name="set metric")

    def test_7_the_menu_entry_names_the_windows_class(self):
        # A desktop matches the X11 window to its menu entry (icon, name, task
        # grouping) by WM_CLASS against the entry's StartupWMClass.
        entry = pathlib.Path(__file__).resolve().parents[3] / "packaging" / "io.github.tyrecalc.tyrecalc.desktop"
        keys = dict(line.split("=", 1) for line in entry.read_text().splitlines() if "=" in line)
        tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, timeout=30,
                              check=True).stdout
        classes = re.findall(r'\("([^"]*)" "([^"]*)"\)\s+543x556\+', tree)
        self.assertEqual(len(classes), 1, tree)
        self.assertEqual(classes[0][1], keys.get("StartupWMClass"))


if __name__ == "__main__":
    unittest.main(verbosity=2, failfast=True)
