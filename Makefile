# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The front door. `make run` builds and starts the calculator; `make check`
# builds it and runs every test. Each first installs the missing Debian
# packages of the sets it needs (scripts/packages.txt); a target's sets pass
# on to the targets it depends on.

JOBS ?= $(shell nproc)
DEPS = run
# The CMake preset that build, run and check use; CI takes "ci", which turns
# every compiler warning into an error.
PRESET ?= default
# Whether the build configures the tests. Only the targets that run them turn
# them on: the tests need the check set's packages (Qt SVG, Python), which
# `make run` and `make build` do not install.
TESTING = OFF

.PHONY: all deps build run check sanitize screenshot package clean

all: build

deps:
	@scripts/install-deps.sh $(DEPS)

build: deps
	cmake --preset $(PRESET) -DBUILD_TESTING=$(TESTING)
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	@scripts/run.sh build/$(PRESET)/src/tyrecalc

check: DEPS = run check
check: TESTING = ON
check: build
	ctest --preset $(PRESET) -j $(JOBS)

# The same tests, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: DEPS = run check
sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The window with the typical use on it, as PNGs in a light and a dark colour
# scheme (for the README).
screenshot: DEPS = run check
screenshot: build
	@scripts/screenshot.sh build/$(PRESET)/src/tyrecalc docs/screenshot.png
	@scripts/screenshot.sh build/$(PRESET)/src/tyrecalc docs/screenshot-dark.png dark

# A Debian package of the calculator, built with CPack.
package: DEPS = run package
package: build
	cd build/$(PRESET) && cpack -G DEB

clean:
	rm -rf build
