# The two commands of the README: `make run` and `make test`. Each installs what is
# missing (scripts/install-deps), configures and builds what it needs, then runs.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
WEB_PORT ?= 8000

.PHONY: deps run run-windows render web serve-web test bench fuzz screenshots package clean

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

# In a folder of its own, build/run, where the program writes its working file (temp.html)
# as it does in its current folder, so nothing lands in the checkout.
run: deps-run
	$(call build,linux,zorbal)
	@scripts/need-display any "make run"
	@mkdir -p build/run && cd build/run && ../linux/src/zorbal

# scripts/wine-run gives it the Russian system it is made for; its working file lands in
# build/run-windows.
run-windows: deps-run-windows
	$(call build,win32,zorbal)
	@scripts/need-display x11 "make run-windows"
	@mkdir -p build/run-windows && cd build/run-windows && ../../scripts/wine-run ../win32/src/zorbal.exe

# The command-line companion: fields as JSON in, the document's bytes out.
render: deps-run
	$(call build,linux,zorbal-render)
	@echo build/linux/src/render/zorbal-render

# The web page: one folder, build/web/, that any static host serves as it is. emscripten
# finds acorn through NODE_PATH when the node on PATH is not Debian's own.
web: deps-web
	@scripts/build-web build/web

# The web page on this machine only, for trying it.
serve-web: web
	@echo "Zorbal: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends it)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# Every suite in one CTest run: the native suites under ASan and UBSan, the same suite
# cross-compiled and run under Wine, the Win32 and Qt window tests and the fuzz smoke runs.
test: deps package web
	$(call build,linux-asan)
	$(call build,win32)
	$(call build,linux-fuzz)
	@scripts/run-tests build/linux-asan build/win32 build/linux-fuzz

bench: deps-bench
	$(call build,linux-release)
	@for b in build/linux-release/bench/zorbal_bench*; do [ -x "$$b" ] && "$$b"; done
	$(call build,win32,zorbal zorbal-startup-floor)
	@bench/wine-startup build/linux-release/bench/startup-timer build/win32/src/zorbal.exe \
	  build/win32/bench/win32/zorbal-startup-floor.exe

fuzz: deps-fuzz
	@cmake --preset linux-fuzz -DLINECOPY_FUZZ_SECONDS=$(FUZZ_SECONDS) -DREGFILE_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build --preset linux-fuzz -j $(JOBS) --target run-linecopy-fuzz
	@cmake --build --preset linux-fuzz -j $(JOBS) --target run-regfile-fuzz

# The Debian package from the release tree, the Windows zip and installer from the cross
# tree, the web page's zip, all into build/packages/, each the same bytes from every build of one commit
# (scripts/make-packages builds the trees and packs them).
package: deps-package
	@JOBS=$(JOBS) scripts/make-packages build/packages

screenshots: deps-screenshots
	$(call build,linux,zorbal)
	$(call build,win32,zorbal)
	@mkdir -p build/screenshots
	@scripts/screenshot-linux build/linux/src/zorbal build/screenshots/linux.png
	@scripts/screenshot-windows build/win32/src/zorbal.exe build/screenshots/windows.png

clean:
	rm -rf build
