# The front door. `make run` builds and starts the calculator; `make check`
# builds it and runs every test. Both install missing Debian packages first.

JOBS ?= $(shell nproc)

.PHONY: all deps build run check sanitize screenshot package clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	@scripts/run.sh build/default/src/tyrecalc

check: build
	ctest --preset default -j $(JOBS)

# The same tests, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The window with the typical use on it, as PNGs in a light and a dark colour
# scheme (for the README).
screenshot: build
	@scripts/screenshot.sh build/default/src/tyrecalc docs/screenshot.png
	@scripts/screenshot.sh build/default/src/tyrecalc docs/screenshot-dark.png dark

# A Debian package of the calculator, built with CPack.
package: build
	cd build/default && cpack -G DEB

clean:
	rm -rf build
