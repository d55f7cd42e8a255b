# The two commands a newcomer needs: `make run` and `make test`.
.PHONY: deps configure build run test fuzz mutants clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Everything: the game, its tests and the benchmarks.
build: configure
	cmake --build build

# Only the game and what it links, so the window opens without building tests and benches.
run: configure
	cmake --build build --target vorn-native
	./build/cmd/vorn-native/vorn-native $(ARGS)

test: deps
	scripts/test

# Every fuzz target for SECONDS seconds (default 60): `make fuzz SECONDS=300`.
SECONDS ?= 60
fuzz: deps
	scripts/fuzz $(SECONDS)

# A mutation run over chosen code, e.g. `make mutants ARGS="--base HEAD~3"` or
# `make mutants ARGS="--jobs 2 internal/game/rules"` (see scripts/mutate --help). It takes hours
# over a whole folder and is never part of `make test`.
mutants: deps
	scripts/mutate $(ARGS)

clean:
	rm -rf build build-asan build-fuzz build-mutants
