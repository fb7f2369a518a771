# SPDX-FileCopyrightText: 2026 tyrecalc developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The front door. `make run` builds and starts the calculator (where there is
# no display, its browser build, served as a web page); `make check`
# builds it and runs every test. Each first installs the missing Debian
# packages of the sets it needs (scripts/packages.txt); a target's sets pass
# on to the targets it depends on.
#
# Every configuration has a build folder of its own, and no target configures
# another's: the program alone in build/app (run, build, package, screenshot),
# the program with its tests in build/default (check), so a test that runs was
# always built from the code that is there.

JOBS ?= $(shell nproc)
DEPS = run
# The CMake presets. The program alone needs only the run set; the tests need
# the check set's packages (Qt SVG, Python) as well. CI checks with "ci", which
# turns every compiler warning into an error.
APP_PRESET ?= app
CHECK_PRESET ?= default
APP = build/$(APP_PRESET)/src/tyrecalc

.PHONY: all deps build run check sanitize screenshot package windows windows-check web web-check browser-check format lint hooks clean

all: build

deps:
	@scripts/install-deps.sh $(DEPS)

build: deps
	cmake --preset $(APP_PRESET)
	cmake --build --preset $(APP_PRESET) -j $(JOBS)

# Where a display opens, the desktop program; where none does, the browser
# build, served on 127.0.0.1 (scripts/serve.sh). Each way builds only what it
# starts, and brings it up to date first. Whether a display opens is asked
# only for `make run`; where it cannot be told yet (xdpyinfo not installed),
# the desktop way's own check says so once its packages are in.
ifneq ($(filter run,$(MAKECMDGOALS)),)
DISPLAY_OPENS := $(shell scripts/run.sh --display-opens >/dev/null 2>&1; echo $$?)
endif
# Served, it checks TYRECALC_PORT before anything else, and shows each stage
# on a line with the tools' own output in build/run.log.
ifeq ($(DISPLAY_OPENS),1)
PORT_REFUSED := $(shell scripts/serve.sh --check-port 2>&1)
ifneq ($(PORT_REFUSED),)
$(error $(PORT_REFUSED))
endif
RUN_LOG = $(CURDIR)/build/run.log
run:
	@scripts/quietly.sh $(RUN_LOG) "Packages: checking, and installing any missing" scripts/install-deps.sh run web
	@scripts/quietly.sh $(RUN_LOG) "Page: building (minutes the first time)" platform/web/scripts/build.sh web
	@scripts/serve.sh build/web/site
else
run: build
	@scripts/run.sh $(APP)
endif

# The browser's page in Debian's headless chromium, driven through the
# DevTools protocol: typed cases read back from the page and its accessibility
# tree, the page's window held against the desktop one drawn offscreen,
# axe-core's rules (installed with npm ci from the check's lock file),
# offline use and a new build's update. Pictures of each comparison, and
# axe-core, go to build/browser-check.
browser-check: DEPS = run check web browser
browser-check: deps web
	cmake --preset $(CHECK_PRESET)
	cmake --build --preset $(CHECK_PRESET) --target web_native_window -j $(JOBS)
	/usr/bin/python3 platform/web/tests/browser/check.py build/web/site \
		build/$(CHECK_PRESET)/platform/web/tests/browser/web_native_window build/browser-check

# The tests include the developer's tools (the hook, make format, make lint).
check: DEPS = run check lint
check: deps
	cmake --preset $(CHECK_PRESET)
	cmake --build --preset $(CHECK_PRESET) -j $(JOBS)
	ctest --preset $(CHECK_PRESET) -j $(JOBS)

# The same tests, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: DEPS = run check lint
sanitize: deps
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# The window with the typical use on it, as PNGs in a light and a dark colour
# scheme (for the README).
screenshot: DEPS = run check
screenshot: build
	@scripts/screenshot.sh $(APP) docs/screenshot.png
	@scripts/screenshot.sh $(APP) docs/screenshot-dark.png dark

# A Debian package of the calculator, built with CPack. Its files are dated
# from the last commit, and the app preset maps the build folder out of the
# binary, so two builds of one commit give the same .deb wherever they are.
# CPack gives the staged folders, and the package's own ar members, the modes
# the umask leaves; under 022 those are the ones Debian wants, whatever the
# builder's own umask.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
package: DEPS = run package
package: export SOURCE_DATE_EPOCH := $(SOURCE_DATE_EPOCH)
package: build
	cd build/$(APP_PRESET) && umask 022 && cpack -G DEB

# Source format and licensing: `make format` rewrites the C++ sources in the
# project's style, `make lint` fails on any that is not in it, on any file
# without its licence (REUSE), on anything shellcheck finds in a shell script
# (.shellcheckrc names the checks left out, and why) and on anything pyflakes
# finds in a Python file. `make hooks` points git at .githooks, once per
# clone, so that git checks the format of what is staged before every commit.
SOURCES = git ls-files -z '*.cpp' '*.h' | xargs -0
# Every shell script git tracks: the *.sh files, sourced ones included, and
# those known by their first line (.ci/run, .githooks/pre-commit).
SHELL_SCRIPTS = { git ls-files '*.sh'; git ls-files -z | xargs -0 awk 'FNR == 1 { if (/^\#!.*sh( |$$)/) print FILENAME; nextfile }'; } \
	| sort -u | tr '\n' '\0' | xargs -0
format: DEPS = lint
format: deps
	$(SOURCES) clang-format -i

# Every checker runs, whatever the one before it found, and the target fails
# if any found something.
lint: DEPS = lint
lint: deps
	@status=0; \
	$(SOURCES) clang-format --dry-run -Werror || status=1; \
	reuse lint || status=1; \
	$(SHELL_SCRIPTS) shellcheck || status=1; \
	git ls-files -z '*.py' | xargs -0 -r pyflakes3 || status=1; \
	exit $$status

hooks: DEPS = lint
hooks: deps
	git config core.hooksPath .githooks

# The calculator for 64-bit Windows, cross-built against a static Qt made once
# from Debian's source of the host's Qt and kept in ~/.cache/tyrecalc:
# build/windows/tyrecalc-<version>-windows-x86_64.zip.
windows: DEPS = windows
windows: deps
	@platform/windows/scripts/build.sh windows

# The Windows build's test suites and the zip's program, under Wine.
windows-check: DEPS = windows
windows-check: windows
	@platform/windows/scripts/build.sh windows-check
	@platform/windows/scripts/check.sh build/windows

# The browser's page, build/web/site: the window as HTML written from its
# design, over the core built with Debian's emscripten. Any static web server
# can serve the folder.
web: DEPS = web
web: deps
	@platform/web/scripts/build.sh web

# The page's core built for WebAssembly and driven under node, and its number
# conversions against the native ones.
web-check: DEPS = web
web-check: deps
	@platform/web/scripts/check.sh

clean:
	rm -rf build
