# The two front doors: `make run` builds and opens the app, `make test` builds and runs
# every test. Both install what they need first (scripts/setup). `make package` builds the
# Debian package into $(BUILD_DIR)/package. `make bench` builds and runs the benchmarks in a
# build folder of their own (bench/README.md).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test package build setup clean bench

setup:
	scripts/setup

build: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/breltozirfo

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

package: build
	cd $(BUILD_DIR) && cpack

bench:
	bench/run

clean:
	rm -rf $(BUILD_DIR) page/dist
