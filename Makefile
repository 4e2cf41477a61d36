# The two commands of the README: `make run` and `make test`. Each installs what is
# missing (scripts/install-deps), configures and builds what it needs, then runs.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: deps run run-windows render test bench fuzz screenshots package clean

# Everything; each target below installs only what it needs (scripts/install-deps TARGET).
deps:
	@scripts/install-deps test

deps-%:
	@scripts/install-deps $*

# configure-and-build <preset> [targets...]
define build
	@cmake --preset $(1) >/dev/null
	@cmake --build --preset $(1) -j $(JOBS) $(if $(2),--target $(2))
endef

run: deps-run
	$(call build,linux,zorbal)
	@build/linux/src/zorbal

# Under the Russian locale (code page 1251) when the machine has it: the system the
# program is made for, where "MS Sans Serif" has its Cyrillic glyphs and designed widths.
run-windows: deps-run-windows
	$(call build,win32,zorbal)
	@if locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then export LC_ALL=ru_RU.UTF-8; fi; \
	  scripts/wine-run build/win32/src/zorbal.exe

# The command-line companion: fields as JSON in, the document's bytes out.
render: deps-run
	$(call build,linux,zorbal-render)
	@echo build/linux/src/tools/zorbal-render

# Every suite in one CTest run: the native suites under ASan and UBSan, the same suite
# cross-compiled and run under Wine, the Win32 and Qt window tests and the fuzz smoke runs.
test: deps package
	$(call build,linux-asan)
	$(call build,win32)
	$(call build,linux-fuzz)
	@scripts/run-tests build/linux-asan build/win32 build/linux-fuzz

bench: deps-bench
	$(call build,linux-release)
	@for b in build/linux-release/bench/zorbal_bench*; do [ -x "$$b" ] && "$$b"; done

fuzz: deps-fuzz
	@cmake --preset linux-fuzz -DLINECOPY_FUZZ_SECONDS=$(FUZZ_SECONDS) -DREGSTORE_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build --preset linux-fuzz -j $(JOBS) --target run-linecopy-fuzz
	@cmake --build --preset linux-fuzz -j $(JOBS) --target run-regstore-fuzz

# The Debian package from the release tree and the Windows zip from the cross tree, both
# into build/packages/.
package: deps-package
	$(call build,linux-release,zorbal zorbal-render zorbal_install_files)
	$(call build,win32,zorbal zorbal-render)
	@cd build/linux-release && cpack -G DEB
	@cd build/win32 && cpack -G ZIP
	@rm -rf build/packages/_CPack_Packages

screenshots: deps-screenshots
	$(call build,linux,zorbal)
	$(call build,win32,zorbal)
	@mkdir -p build/screenshots
	@scripts/screenshot-linux build/linux/src/zorbal build/screenshots/linux.png
	@scripts/screenshot-windows build/win32/src/zorbal.exe build/screenshots/windows.png

clean:
	rm -rf build
