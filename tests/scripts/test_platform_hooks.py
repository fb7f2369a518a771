#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""docs/platform-hooks.md against the build: every hook that src/ and tests/
call through `if(COMMAND ...)` is in its table, every hook in the table is
still called, and each is defined by the platforms the table names and by
no other ("none": by no platform)."""

import pathlib
import re
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
DOC = ROOT / "docs" / "platform-hooks.md"
# A test of `if(... COMMAND name ...)` or `elseif(...)`, on its line.
CALLED = re.compile(r"^\s*(?:else)?if\s*\(.*\bCOMMAND\s+(tyrecalc_\w+)", re.MULTILINE)
DEFINED = re.compile(r"^\s*function\s*\(\s*(tyrecalc_\w+)", re.MULTILINE)


def cmake_files(*folders):
    for folder in folders:
        yield from (ROOT / folder).rglob("CMakeLists.txt")
        yield from (ROOT / folder).rglob("*.cmake")


def called_hooks():
    return {name for path in cmake_files("src", "tests") for name in CALLED.findall(path.read_text())}


def documented_hooks():
    """The table's rows: hook name, the platforms named as defining it, and
    whether the row says that none does."""
    rows = {}
    for line in DOC.read_text().splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        name = re.match(r"`(tyrecalc_\w+)\(", cells[0]) if len(cells) == 5 else None
        if name:
            rows[name.group(1)] = (set(re.findall(r"`(\w+)` \(", cells[4])), cells[4].startswith("none"))
    return rows


class PlatformHooks(unittest.TestCase):
    def test_the_list_names_every_hook_called_and_no_other(self):
        called = called_hooks()
        documented = documented_hooks()
        self.assertEqual(called - documented.keys(), set(), "called but not in docs/platform-hooks.md")
        self.assertEqual(documented.keys() - called, set(), "in docs/platform-hooks.md but no longer called")

    def test_each_hook_is_defined_where_the_list_says(self):
        defined = {folder.name: {name for path in cmake_files(folder.relative_to(ROOT))
                                 for name in DEFINED.findall(path.read_text())}
                   for folder in (ROOT / "platform").iterdir() if folder.is_dir()}
        self.assertIn("windows", defined)
        for name, (platforms, none) in documented_hooks().items():
            with self.subTest(name):
                self.assertTrue(platforms or none, f"{name}: neither platforms nor none named as defining it")
                self.assertEqual({p for p, hooks in defined.items() if name in hooks}, platforms)


if __name__ == "__main__":
    unittest.main()
