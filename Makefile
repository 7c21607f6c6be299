# Zolt: `make run` starts the game, `make test` runs every test. Both install what is missing first.
BUILD ?= build
GENERATOR ?= Ninja
CMAKE_FLAGS ?=

.PHONY: run test build configure bootstrap bench clean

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

clean:
	rm -rf $(BUILD)
