# Two entry points: `make play` and `make test`. Each installs what is missing first.
BUILD_DIR ?= build
TEST_BUILD_DIR ?= build-test
PACKAGE_BUILD_DIR ?= build-package
JOBS ?= $(shell nproc)

.PHONY: play test deps build build-test test-release check-em package sanitize bench balance clean \
  web-deps web web-configure web-play test-web

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUMBLEWAY_TESTS=OFF -DTUMBLEWAY_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_DIR) --target tumbleway content -j $(JOBS)

play: build
	@$(BUILD_DIR)/tumbleway $(ARGS)

build-test: deps
	@cmake -S . -B $(TEST_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(TEST_BUILD_DIR) -j $(JOBS)

test: build-test
	@cd $(TEST_BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The Debian packages of a release build, in $(PACKAGE_BUILD_DIR): tumbleway_<version>_<arch>.deb
# (the program) and tumbleway-data_<version>_all.deb (its content). Built as Debian builds its
# packages: with the flags of dpkg-buildflags, all hardening on (fortify, stack protector, relro,
# bind-now); a build folder of its own, so that other builds keep their flags.
package: deps
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(PACKAGE_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUMBLEWAY_TESTS=OFF -DTUMBLEWAY_BENCH=OFF \
	  -DCMAKE_C_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CFLAGS)" \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	@cmake --build $(PACKAGE_BUILD_DIR) -j $(JOBS)
	@cd $(PACKAGE_BUILD_DIR) && cpack -G DEB

# The tests again in an optimised (-O3) build, as players compile it: some warnings only show there.
# This build runs the background tasks inline on the frame thread, as platforms without threads do.
test-release: deps
	@cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUMBLEWAY_BENCH=OFF -DTUMBLEWAY_INLINE_TASKS=ON >/dev/null
	@cmake --build build-release -j $(JOBS)
	@cd build-release && ctest --output-on-failure -j $(JOBS)

# Every translation unit of engine/, game/ and app/ through the browser toolchain's em++ (syntax only).
check-em: deps
	@scripts/em-compile-check build-em $(JOBS)

# Address and undefined-behaviour sanitizers over the whole test suite.
sanitize: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTUMBLEWAY_SANITIZE=ON -DTUMBLEWAY_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUMBLEWAY_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for threads in 2 8; do echo "bench_render with $$threads rasteriser threads:"; LP_NUM_THREADS=$$threads build-bench/bench/bench_render; done
	@echo "The game's figures (seeded autopilot runs, headless and in a virtual X window):"
	@/usr/bin/python3 bench/game_figures.py --program build-bench/tumbleway $(ARGS)

# The balancing report: seeded autopilot runs of every background, charts in one HTML page.
balance: build
	@/usr/bin/python3 tools/balance/balance.py --program $(BUILD_DIR)/tumbleway --out $(BUILD_DIR)/balance/report.html $(ARGS)

# The browser build: build-web/ is the static site (page, program, content, manifest, icons);
# its CMake tree is build-web-cmake/. The libraries come from scripts/web-deps's cache.
WEB_SITE ?= build-web
WEB_BUILD_DIR ?= build-web-cmake
WEB_JOBS ?= $(shell j=$(JOBS); [ $$j -gt 4 ] && j=4; echo $$j)
PORT ?= 8000
# Debian's emscripten runs its JavaScript optimiser with the node on PATH, which needs Debian's modules.
WEB_ENV = NODE_PATH=/usr/share/nodejs

web-deps: deps
	@JOBS=$(WEB_JOBS) scripts/web-deps >/dev/null

# Configures the browser build against the libraries' prefix and a desktop build's content.
web-configure: web-deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUMBLEWAY_TESTS=OFF -DTUMBLEWAY_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_DIR) --target content -j $(JOBS)
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DTUMBLEWAY_WEB_DEPS="$$(JOBS=$(WEB_JOBS) scripts/web-deps)" -DTUMBLEWAY_WEB_SITE="$(abspath $(WEB_SITE))" \
	  -DTUMBLEWAY_WEB_CONTENT="$(abspath $(BUILD_DIR))/content" >/dev/null

web: web-configure
	@$(WEB_ENV) cmake --build $(WEB_BUILD_DIR) --target tumbleway -j $(WEB_JOBS)
	@/usr/bin/python3 web/measure_size.py $(WEB_SITE)

web-play: web
	@/usr/bin/python3 web/serve.py $(WEB_SITE) --port $(PORT)

# Headless Chromium with a phone's screen and touch, on ports 8231 (pages) and 8232 (DevTools).
test-web: web-configure
	@$(WEB_ENV) cmake --build $(WEB_BUILD_DIR) --target platform_probe tumbleway -j $(WEB_JOBS)
	@/usr/bin/python3 tests/web/run_browser_tests.py --site $(WEB_SITE) --probe-site $(WEB_BUILD_DIR)/probe-site --desktop-program $(TEST_BUILD_DIR)/tumbleway $(ARGS)

clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR) $(PACKAGE_BUILD_DIR) build-release build-asan build-bench build-em $(WEB_SITE) $(WEB_BUILD_DIR)
