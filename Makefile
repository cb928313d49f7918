# Thin wrapper over the CMake presets.
PRESET ?= release
JOBS ?= $(shell nproc)
# WEB=0 leaves out the browser build, its packages and its test (which says it was skipped).
WEB ?= 1
export WEB

.PHONY: deps build play test bench assets asan fuzz soak clean web web-deps package screenshots

deps:
	@scripts/install-deps

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	build/$(PRESET)/brackenmaw

# SKIP_TESTS: a ctest regex of tests to leave out of this run (CI's sanitizer pass uses it).
test: build $(if $(filter 0,$(WEB)),,web)
	ctest --preset $(PRESET) -j $(JOBS) $(if $(SKIP_TESTS),-E '$(SKIP_TESTS)')

bench: build
	build/$(PRESET)/brackenmaw-bench

# The .deb lands in build/$(PRESET)/package/.
package: build
	cmake --build --preset $(PRESET) --target package

# The README's pictures, made by the harness as a player gets there.
screenshots: build
	scripts/screenshots build/$(PRESET) docs

assets: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) --target assets icon_assets -j $(JOBS)

# System libraries (fontconfig, dbus) keep allocations for the life of the process; those are not ours.
# Mesa's software GL (llvmpipe) frees with free() what LLVM allocated with new when a window's
# context goes away; the mismatch check would stop every window test there, so it stays off.
# The browser build has no sanitizers: its test runs in `make test` only.
# The images and sounds come from the release build (the asan preset copies them): the generators
# write the same bytes either way, and their own tests still run here under the sanitizers.
# The asan preset compiles at -O1 with line tables only: the same checks, reports that still name
# file and line, in half the compile time of -O2 -g.
asan: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target assets icon_assets -j $(JOBS)
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ASAN_OPTIONS=alloc_dealloc_mismatch=0 \
	  $(MAKE) test PRESET=asan WEB=0

# libFuzzer targets under both sanitizers (clang), each run FUZZ_SECONDS from fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DBM_FUZZ=ON >/dev/null
	cmake --build build/fuzz --target fuzz_targets -j $(JOBS)
	scripts/run-fuzz build/fuzz $(FUZZ_SECONDS)

# 1,000 whole battles in one harness process (about 20 s); resident memory may not grow (not part of CI).
soak: build
	scripts/soak build/$(PRESET) 1000

# The browser build into build/web/ (and the test page into build/web-test/): the libraries are
# built once into build/web-deps/, the assets come from the native build.
web-deps: deps
	scripts/build-web-deps build/web-deps

web: web-deps assets
	cmake --preset web -DBM_WEB_ASSETS=$(CURDIR)/build/$(PRESET)/assets >/dev/null
	cmake --build --preset web -j $(JOBS)

clean:
	rm -rf build
