#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The developer's tools in a fresh clone of the project: `make hooks` and
the pre-commit hook it turns on, and `make format` and `make lint` on
sources that are out of format or that pyflakes faults.

A clone needs a git checkout to clone from: in a source tree unpacked from an
archive every case is skipped, saying why, and so is a case whose tools are
not installed (`make check` installs them). When every case is skipped the
exit status is 77, which CTest reports as a skipped test."""

import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SKIPPED = 77


def not_a_checkout():
    """Why ROOT cannot be cloned, or None when it can."""
    if shutil.which("git") is None:
        return "needs git, which is not installed"
    top = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--show-toplevel"], capture_output=True,
                         text=True, timeout=60)
    if top.returncode != 0 or pathlib.Path(top.stdout.strip()).resolve() != ROOT:
        return f"needs a git checkout to clone, and {ROOT} is a source tree without one"
    return None


def needs(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    return unittest.skipIf(missing, f"needs {', '.join(missing)} (scripts/install-deps.sh lint), not installed")
# Out of format in two ways the project's style fixes: the brace and the
# missing spaces around the operator.
UNFORMATTED = "int twice(int x) { return x*2; }\n"
FORMATTED = "int twice(int x)\n{\n    return x * 2;\n}\n"
# The licence header every source carries, split so that licence scanners do
# not read it as this file's own.
HEADER = ("// SPDX-" "FileCopyrightText: 2026 tyrecalc developers\n"
          "// SPDX-" "License-Identifier: GPL-3.0-or-later\n\n")
PYTHON_HEADER = HEADER.replace("//", "#")
# The lint tools, which `make hooks`, `make format` and `make lint` install
# first when any is missing: the cases that run them need them all there.
LINT_TOOLS = ("make", "git-clang-format", "clang-format", "reuse", "shellcheck", "pyflakes3")


def git(clone, *args, check=True):
    return subprocess.run(["git", "-C", str(clone), *args], capture_output=True, text=True, check=check,
                          timeout=60)


@unittest.skipIf(not_a_checkout(), not_a_checkout())
class FreshClone(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="tyrecalc-hooks-"))
        self.addCleanup(shutil.rmtree, self.work)
        self.clone = self.work / "clone"
        # The committed tree as it stands, with the work tree's own scripts
        # and Makefile over it, so that what is tested is what is here.
        subprocess.run(["git", "clone", "-q", "--no-hardlinks", str(ROOT), str(self.clone)], check=True,
                       capture_output=True, timeout=120)
        for path in ("Makefile", ".githooks/pre-commit", "scripts/install-deps.sh", "scripts/packages.txt",
                     ".clang-format", ".shellcheckrc"):
            (self.clone / path).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(ROOT / path, self.clone / path)
        git(self.clone, "config", "user.email", "test@example.invalid")
        git(self.clone, "config", "user.name", "test")
        git(self.clone, "config", "commit.gpgsign", "false")
        self.source = self.clone / "src" / "form" / "twice.cpp"

    def stage(self, text):
        self.source.write_text(HEADER + text)
        git(self.clone, "add", "-f", str(self.source.relative_to(self.clone)))

    def commit(self):
        return git(self.clone, "commit", "-q", "-m", "twice", check=False)

    def make(self, target):
        env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
        return subprocess.run(["make", "-C", str(self.clone), target], capture_output=True, text=True,
                              timeout=300, env=env)

    @needs(*LINT_TOOLS)
    def test_the_hook_refuses_unformatted_staged_sources(self):
        hooks = self.make("hooks")
        self.assertEqual(hooks.returncode, 0, hooks.stderr)

        self.stage(UNFORMATTED)
        refused = self.commit()
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn("src/form/twice.cpp", refused.stderr)
        self.assertIn("git clang-format", refused.stderr)

        # Fixed in the work tree but not staged: what is committed is still
        # out of format, so still refused.
        self.source.write_text(HEADER + FORMATTED)
        self.assertNotEqual(self.commit().returncode, 0)

        self.stage(FORMATTED)
        accepted = self.commit()
        self.assertEqual(accepted.returncode, 0, accepted.stderr)

    @needs(*LINT_TOOLS)
    def test_make_format_and_lint(self):
        self.stage(UNFORMATTED)
        lint = self.make("lint")
        self.assertNotEqual(lint.returncode, 0)
        self.assertIn("twice.cpp", lint.stdout + lint.stderr)

        formatted = self.make("format")
        self.assertEqual(formatted.returncode, 0, formatted.stderr)
        self.assertEqual(self.source.read_text(), HEADER + FORMATTED)

        lint = self.make("lint")
        self.assertEqual(lint.returncode, 0, lint.stdout + lint.stderr)

    @needs(*LINT_TOOLS)
    def test_make_lint_reads_the_python(self):
        # Each a fault that runs until the line is reached: a name never
        # defined, and one imported and never used.
        cases = {
            "undefined name": ("def main():\n    return undefined_name\n", "undefined name 'undefined_name'"),
            "unused import": ("import os\n", "'os' imported but unused"),
        }
        script = self.clone / "tools" / "faulty.py"
        for name, (text, finding) in cases.items():
            with self.subTest(name):
                script.write_text(PYTHON_HEADER + text)
                git(self.clone, "add", "-f", str(script.relative_to(self.clone)))
                lint = self.make("lint")
                self.assertNotEqual(lint.returncode, 0)
                self.assertIn("tools/faulty.py", lint.stdout + lint.stderr)
                self.assertIn(finding, lint.stdout + lint.stderr)


if __name__ == "__main__":
    result = unittest.main(verbosity=2, exit=False).result
    if result.wasSuccessful() and result.testsRun > 0 and len(result.skipped) == result.testsRun:
        sys.exit(SKIPPED)
    sys.exit(0 if result.wasSuccessful() else 1)
