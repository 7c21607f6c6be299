# Zolt: `make run` starts the game, `make test` runs every test. Both install what is missing first.
BUILD ?= build
GENERATOR ?= Ninja
CMAKE_FLAGS ?=

.PHONY: run test build configure bootstrap bench fuzz soak clean package

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD) -G $(GENERATOR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

run: build
	@$(BUILD)/zolt $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$$(nproc)

bench: bootstrap
	@bench/run

# Every fuzz target for FUZZ_SECONDS each (clang, libFuzzer, ASan, UBSan; not part of `make test`).
FUZZ_SECONDS ?= 60
fuzz:
	@fuzz/run $(FUZZ_SECONDS)

# SOAK_MATCHES seeded autoplay matches of every mode and pitch through the built zolt.
SOAK_MATCHES ?= 200
soak: build
	@tools/soak -n $(SOAK_MATCHES) -b $(BUILD)/zolt

clean:
	rm -rf $(BUILD)

# The Debian packages zolt and zolt-server (in $(BUILD)/packages).
package: build
	@cd $(BUILD) && cpack -B packages >/dev/null && ls packages/*.deb
