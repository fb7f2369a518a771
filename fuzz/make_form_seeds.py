#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the seed sessions of fuzz_form_events into corpus/fuzz_form_events.

FuzzedDataProvider takes the integers that choose events from the end of the
input, one byte each here, so a session is written in reading order and then
reversed. The tables below mirror those in fuzz_form_events.cpp.
"""
import pathlib

ALPHABET = "0123456789.-e +E\tR/x,"
PIECES = ["205", "65", "15", "195", "750", "16", "31", "0.5", "200", "0.01", "327.67", "327.675", "-327.68",
          "129.01", "99999", "1e308", "1e309", "1e-400", " 64.75", "9" * 400, "1" + "0" * 320,
          "0." + "0" * 330 + "1"]
TEXTS = ["Text%d" % n for n in range(1, 13)]
TOGGLES = ["Check%d" % n for n in range(1, 7)]
BUTTONS = ["Command1", "Command3", "Command5", "Command7"]


def type_(field, *parts):
    out = [0, TEXTS.index(field), len(parts)]
    for part in parts:
        out.append(PIECES.index(part) + len(ALPHABET) if part in PIECES else ALPHABET.index(part))
    return out


def press(toggle):
    return [1, TOGGLES.index(toggle)]


def click(button):
    return [2, BUTTONS.index(button)]


def rows12():
    return (type_("Text1", "205") + type_("Text2", "65") + type_("Text3", "15")
            + type_("Text7", "195") + type_("Text8", "65") + type_("Text9", "15"))


SESSIONS = {
    # 205/65 R 15 against 195/65 R 15, compared, then shown in inches and back.
    "typical_use": rows12() + click("Command1") + press("Check1") + press("Check4") + click("Command3")
    + click("Command7") + click("Command7"),
    # Row 5 overflows in centimetres: rows 1 and 2 are written, row 6 is not.
    "stop_at_row_5": rows12() + type_("Text6", "200") + type_("Text12", "31") + click("Command1"),
    # 0.1 in against 100 in is 1000 percent: the comparison fails.
    "comparison_overflow": type_("Text6", "0", ".", "1") + type_("Text12", "1", "0", "0") + click("Command1")
    + press("Check3") + press("Check6") + click("Command3"),
    # 150 in does not fit in centimetres: the switch back fails.
    "switch_overflow": click("Command7") + type_("Text6", "1", "5", "0") + click("Command1") + click("Command7"),
    # The same pair switched to inches: 0.1 against 100 still fails, after the
    # diameters were converted. The switch must then leave the window as it was.
    "comparison_fails_after_switch": type_("Text6", "0", ".", "1") + type_("Text12", "1", "0", "0")
    + click("Command1") + press("Check3") + press("Check6") + click("Command7"),
    # Three toggles, a rejected comparison, then a reset with a result on screen.
    "reject_and_reset": rows12() + click("Command1") + press("Check1") + press("Check2") + press("Check4")
    + click("Command3") + press("Check1") + press("Check4") + click("Command3") + click("Command5"),
    # Typed text with letters, commas, blanks inside and huge exponents.
    "odd_texts": type_("Text1", "2", " ", "0", "5", "x") + type_("Text2", "6", ",", "5") + type_("Text3", "1e309")
    + type_("Text4", "750", "R") + type_("Text5", "16") + click("Command1") + type_("Text3", "15") + click("Command1"),
}

corpus = pathlib.Path(__file__).resolve().parent / "corpus" / "fuzz_form_events"
corpus.mkdir(parents=True, exist_ok=True)
for name, session in SESSIONS.items():
    (corpus / name).write_bytes(bytes(reversed(session)))
