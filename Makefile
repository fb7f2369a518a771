# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The front door. `make run` builds and starts the calculator; `make check`
# builds it and runs every test. Each first installs the missing Debian
# packages of the sets it needs (scripts/packages.txt); a target's sets pass
# on to the targets it depends on.

JOBS ?= $(shell nproc)
DEPS = run

.PHONY: all deps build run check sanitize screenshot package clean

all: build

deps:
	@scripts/install-deps.sh $(DEPS)

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	@scripts/run.sh build/default/src/tyrecalc

check: DEPS = run check
check: build
	ctest --preset default -j $(JOBS)

# The same tests, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: DEPS = run check
sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The window with the typical use on it, as a PNG (for the README).
screenshot: DEPS = run check
screenshot: build
	@scripts/screenshot.sh build/default/src/tyrecalc docs/screenshot.png

# A Debian package of the calculator, built with CPack.
package: DEPS = run package
package: build
	cd build/default && cpack -G DEB

clean:
	rm -rf build
