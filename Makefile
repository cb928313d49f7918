# Thin wrapper over the CMake presets.
PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: deps build play test bench assets asan clean

deps:
	@scripts/install-deps

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	build/$(PRESET)/brackenmaw

test: build
	ctest --preset $(PRESET) -j $(JOBS)

bench: build
	build/$(PRESET)/brackenmaw-bench

assets: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) --target assets -j $(JOBS)

# System libraries (fontconfig, dbus) keep allocations for the life of the process; those are not ours.
asan:
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp $(MAKE) test PRESET=asan

clean:
	rm -rf build
