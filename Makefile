# The two commands a newcomer needs: `make run` and `make test`.
.PHONY: deps build run test fuzz clean

deps:
	scripts/install-deps

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build

run: build
	./build/cmd/vorn-native/vorn-native $(ARGS)

test: deps
	scripts/test

# Every fuzz target for SECONDS seconds (default 60): `make fuzz SECONDS=300`.
SECONDS ?= 60
fuzz: deps
	scripts/fuzz $(SECONDS)

clean:
	rm -rf build build-asan build-fuzz
