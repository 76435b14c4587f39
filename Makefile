# The two front doors: `make run` builds and opens the app, `make test` builds and runs
# every test. Both install what they need first (scripts/setup; `make test` with the test
# tools as well), and `make run` builds the program alone. `make test` runs three
# stages, each in a build folder of its own: the suite, the suite again under the sanitizers,
# and every fuzz target for a fixed number of inputs from a fixed seed; `make test-suite`,
# `make test-sanitize` and `make test-fuzz` run one stage alone. `make package` builds the
# Debian package into $(BUILD_DIR)/package. `make bench` builds and runs the benchmarks in
# $(BENCH_BUILD_DIR) (bench/README.md). `make format` lays out every C++ file with the pinned
# clang-format. `make clean` removes all four build folders.
BUILD_DIR ?= build
SANITIZE_BUILD_DIR ?= build-sanitize
FUZZ_BUILD_DIR ?= build-fuzz
BENCH_BUILD_DIR ?= build-bench
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test test-suite test-sanitize test-fuzz package build build-tests setup setup-tests \
        format clean bench

setup:
	scripts/setup

setup-tests:
	scripts/setup --tests

# The program alone in a new build folder; a folder the tests were built in keeps them, so
# that ctest still finds them there after `make run` or `make package`.
build: setup
	cmake -S . -B $(BUILD_DIR) -G Ninja $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DBUILD_TESTING=OFF) $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-tests: setup-tests
	cmake -S . -B $(BUILD_DIR) -G Ninja -DBUILD_TESTING=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/breltozirfo

test: test-suite test-sanitize test-fuzz

test-suite: build-tests
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The whole suite built with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: setup-tests
	cmake -S . -B $(SANITIZE_BUILD_DIR) -G Ninja -DZIRFO_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD_DIR) --output-on-failure -j $(JOBS)

# Every libFuzzer target from its committed corpus, with a fixed seed and a fixed number of
# executions, so that it gives the same answer every time (fuzz/run-long fuzzes at random, longer).
test-fuzz: setup-tests
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DZIRFO_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target fuzzers
	ctest --test-dir $(FUZZ_BUILD_DIR) --output-on-failure -j $(JOBS) -L fuzz

package: build
	cd $(BUILD_DIR) && cpack

format: setup
	find src tests tools fuzz bench \( -name '*.cpp' -o -name '*.hpp' \) -exec toolchain/bin/clang-format -i {} +

bench:
	BENCH_BUILD_DIR=$(BENCH_BUILD_DIR) bench/run

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_BUILD_DIR) $(FUZZ_BUILD_DIR) $(BENCH_BUILD_DIR)
