# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""One way for the release scripts to write a file: into a temporary file
beside it, renamed over it with mode 0644 only once the whole file is
written, and removed on any failure, so the file is either whole and new or
as it was."""

import contextlib
import os
import tempfile


@contextlib.contextmanager
def replaced(output, suffix=".part"):
    """The name of the temporary file to write, for a with block."""
    folder = os.path.dirname(os.path.abspath(output))
    handle, temporary = tempfile.mkstemp(dir=folder, suffix=suffix)
    os.close(handle)
    try:
        yield temporary
        os.chmod(temporary, 0o644)
        os.replace(temporary, output)
    except BaseException:
        os.unlink(temporary)
        raise
