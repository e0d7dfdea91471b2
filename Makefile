# Thin front over the CMake presets. `make run` plays, `make test` checks everything.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
# A fresh clone in another folder still hits the compiler cache.
export CCACHE_BASEDIR := $(CURDIR)
RUN_ARGS ?= -seconds 180 -level Oval

.PHONY: all deps build build-game build-asan run test test-release test-asan test-tsan bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

# What a play needs: the launcher pulls in the game library, the stand-ins and
# the telemetry client; no test or benchmark is compiled.
build-game: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS) --target Zephyrix

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)

run: build-game
	cd data && ../build/release/bin/Zephyrix --wd $(RUN_ARGS)

test-release: build
	ctest --preset release -j $(JOBS)

test-asan: build-asan
	ctest --preset asan -j $(JOBS)

test: test-release test-asan fuzz

# The flocks' worker threads under ThreadSanitizer: their booted tests, run
# by hand when the steering's threading changes (a report fails the run).
test-tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS) --target race_tests
	cd build/tsan && TSAN_OPTIONS=halt_on_error=1 ./bin/race_tests \
	  --gtest_filter='FrontierNewFlocksGameTest.*:FrontierFlocksGameTest.*:*NatureFlocks*'

bench: build
	./build/release/bin/zephyrix_bench
	./build/release/bin/zephyrix_frontier_ai_bench
	./build/release/bin/zephyrix_frontier_ai_bench humans

clean:
	rm -rf build

.PHONY: fuzz
fuzz: deps
	bash scripts/fuzz.sh
