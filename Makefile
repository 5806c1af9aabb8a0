# The two commands of the quick start, plus benchmarks and fuzzing.
#   make play   install what is missing, build a release build into build/, start the game
#   make test   install what is missing, build with ASan+UBSan into build-test/, run every test
#   make bench  release build with the benchmarks, run them and print their figures
#   make fuzz   build the libFuzzer targets into build-test/ and run each for FUZZ_SECONDS (default 60)
#   make soak   endless mode with random input for SOAK_SECONDS (default 600) on the sanitizers build
#   make assets install the generators' packages, then render the art, sounds, music and font into assets/

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
SOAK_SECONDS ?= 600
CMAKE_GEN := -G Ninja

.PHONY: play test bench fuzz soak deps build clean assets

deps:
	@bash tools/install-deps

build: deps
	@cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DFH_TESTS=OFF >/dev/null
	@cmake --build build -j $(JOBS)

play: build
	@bash tools/play

# The tests build with clang, whose libraries are also instrumented for the fuzzer: the same
# objects serve the tests, the fuzz targets and the soak, so CI compiles the code once and then
# runs every fuzz target from build-test for CI_FUZZ_SECONDS: a short look at each, which with
# the tests keeps CI within half an hour on two cores (`make fuzz` looks longer).
CI_FUZZ_SECONDS ?= 10
# CI also runs each test program as a few processes rather than one per test case.
TEST_CMAKE_ARGS := -DCMAKE_BUILD_TYPE=Debug -DFH_SANITIZE=ON -DFH_FUZZ=ON \
	-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	-DFH_TEST_BATCHES=$(if $(filter true,$(CI)),ON,OFF)

# Configures build-test the one way test, fuzz and soak share, so none of them makes the others
# rebuild. A build-test/ configured with another compiler starts afresh: CMake would otherwise
# drop the other options while it switches compilers.
define configure_build_test
	@if [ -f build-test/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$$' build-test/CMakeCache.txt; then \
		rm -rf build-test/CMakeCache.txt build-test/CMakeFiles; fi
	@cmake -S . -B build-test $(CMAKE_GEN) $(TEST_CMAKE_ARGS) >/dev/null
endef

test: deps
	$(configure_build_test)
	@cmake --build build-test -j $(JOBS)
	@cd build-test && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)
	@if [ "$$CI" = "true" ]; then bash tests/fuzz/run build-test $(CI_FUZZ_SECONDS); fi

bench: deps
	@cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DFH_TESTS=OFF -DFH_BENCH=ON >/dev/null
	@cmake --build build -j $(JOBS)
	@bash bench/run

fuzz: deps
	$(configure_build_test)
	@cmake --build build-test -j $(JOBS) --target fuzz_targets
	@bash tests/fuzz/run build-test $(FUZZ_SECONDS)

# A small quarantine keeps the sanitizer's own memory from passing for growth of the game's.
soak: deps
	$(configure_build_test)
	@cmake --build build-test -j $(JOBS) --target game_soak
	@cd build-test && SOAK_SECONDS=$(SOAK_SECONDS) ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:quarantine_size_mb=16 \
		UBSAN_OPTIONS=print_stacktrace=1 bin/game_soak

assets:
	@bash tools/install-asset-deps
	@python3 tools/assets/render-art
	@python3 tools/assets/make-sounds
	@python3 tools/assets/make-music
	@bash tools/assets/make-font

clean:
	rm -rf build build-test build-fuzz
