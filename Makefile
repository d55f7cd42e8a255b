# The two commands a newcomer needs: `make run` and `make test`.
.PHONY: deps build run test clean

deps:
	scripts/install-deps

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build

run: build
	./build/cmd/vorn-native/vorn-native $(ARGS)

test: deps
	scripts/test

clean:
	rm -rf build build-asan
