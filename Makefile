# The commands: `make run` builds and starts Tagwright, `make test` builds every configuration
# the tests run in and runs all suites, `make bench` builds and runs the benchmarks,
# `make package` makes the Debian package, `make package-windows` the Windows zip and setup, and
# `make screenshots` redoes the README's pictures.

JOBS      ?= $(shell nproc)
VERSION   := $(shell awk '/^project/ {print $$3; exit}' CMakeLists.txt)
BUILD     := build
CONFIGS   := release debug asan
CMAKE_GEN := -G Ninja

.PHONY: all run test bench deps configure build test-release test-debug test-asan clean format
.PHONY: fuzz fuzz-build test-fuzz test-windows package package-windows test-package screenshots

all: build

deps:
	@scripts/install-deps.sh

# build/ is the release tree whose binaries land in build/bin; the other
# configurations live beside it under build/<config>. The release tree builds the benchmarks
# too (`make test` builds them without running them, so that they keep compiling).
$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake $(CMAKE_GEN) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTW_WERROR=ON -DTW_BUILD_BENCH=ON

$(BUILD)/debug/build.ninja: CMakeLists.txt | deps
	cmake $(CMAKE_GEN) -S . -B $(BUILD)/debug -DCMAKE_BUILD_TYPE=Debug -DTW_WERROR=ON

$(BUILD)/asan/build.ninja: CMakeLists.txt | deps
	cmake $(CMAKE_GEN) -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DTW_SANITIZE=ON -DTW_WERROR=ON

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD)/bin

# The debug tree is left out: the sanitizer tree is a debug build as well and runs every suite.
test: deps test-release test-package test-asan test-fuzz test-windows
	@echo "All configurations passed."

test-release: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

test-debug: $(BUILD)/debug/build.ninja
	cmake --build $(BUILD)/debug -j $(JOBS)
	cd $(BUILD)/debug && ctest -j $(JOBS) --output-on-failure

# Qt's own event loop rather than GLib's: this compiler's leak checker crashes at a process's
# end on the thread-local blocks GLib leaves (the tests pass; the check then aborts them).
test-asan: $(BUILD)/asan/build.ninja
	cmake --build $(BUILD)/asan -j $(JOBS)
	cd $(BUILD)/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 QT_NO_GLIB=1 \
		ctest -j $(JOBS) --output-on-failure

# The Debian package from the release tree: build/package/tagwright_<version>_<arch>.deb, the
# layout of `cmake --install`. `make test` unpacks and checks it.
PACKAGE_TARGETS := Tagwright tagwright-cli man_pages desktopfiles icons help_texts samplegen

package: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(PACKAGE_TARGETS)
	rm -f $(BUILD)/package/*.deb
	cd $(BUILD) && cpack

test-package: package
	scripts/check-package.sh $(BUILD)/package/*.deb $(BUILD)/bin

# The README's pictures of the real program, offscreen, on the sample folder, into docs/.
screenshots: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target Tagwright samplegen
	scripts/screenshots.sh $(BUILD)/bin docs

# The Windows build under build/win: Tagwright.exe with its Qt (TW_QT_WINDOWS, else the archive in
# ../shared/qt6-mingw unpacked into the tree, else built from Debian's sources), Menuhook.dll and
# every suite, cross-compiled with mingw-w64 and run under Wine (a prefix inside the tree) on a
# virtual display. Then the zip of `make package-windows`, unpacked and started, and its setup
# program, installed, used and uninstalled in a fresh prefix.
$(BUILD)/win/build.ninja: CMakeLists.txt | deps
	cmake $(CMAKE_GEN) -S . -B $(BUILD)/win -DCMAKE_TOOLCHAIN_FILE=cmake/MingwToolchain.cmake \
		-DCMAKE_BUILD_TYPE=Release -DTW_WERROR=ON

test-windows: $(BUILD)/win/build.ninja
	cmake --build $(BUILD)/win -j $(JOBS)
	cd $(BUILD)/win && xvfb-run -a -n 73 ctest -j $(JOBS) --output-on-failure
	$(MAKE) package-windows
	scripts/check-package-windows.sh $(BUILD)/package/Tagwright-$(VERSION)-win64.zip $(BUILD)/win
	scripts/check-setup-windows.sh $(BUILD)/package/Tagwright-$(VERSION)-setup.exe \
		$(BUILD)/package/Tagwright-$(VERSION)-win64.zip $(VERSION) $(BUILD)/win

# build/package/Tagwright-<version>-win64.zip: a folder that runs as it is, and
# build/package/Tagwright-<version>-setup.exe, which installs it.
package-windows: deps $(BUILD)/win/build.ninja
	cmake --build $(BUILD)/win -j $(JOBS) --target Tagwright Menuhook tagwright-cli
	scripts/package-windows.sh $(BUILD)/win $(BUILD)/package $(VERSION)

# The fuzz targets: a clang tree of their own under build/fuzz. `make fuzz` runs every target for
# FUZZ_SECONDS in all and keeps what they find in build/fuzz/corpus; `make test` runs each briefly.
FUZZ_SECONDS ?= 300

$(BUILD)/fuzz/build.ninja: fuzz/CMakeLists.txt | deps
	cmake $(CMAKE_GEN) -S fuzz -B $(BUILD)/fuzz -DCMAKE_CXX_COMPILER=clang++

fuzz-build: deps $(BUILD)/fuzz/build.ninja
	cmake --build $(BUILD)/fuzz -j $(JOBS)

fuzz: fuzz-build
	fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

test-fuzz: fuzz-build
	fuzz/run.sh --smoke $(BUILD)/fuzz

# The benchmarks, from the release tree, with TagLib as the reference; tagwright-cli against the
# command-line tag tools (mid3v2, eyeD3, kid3-cli; those missing are left out).
BENCH_TARGETS := record_bench window_bench multi_bench cli_bench cold_bench

bench: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(BENCH_TARGETS)
	$(BUILD)/bin/record_bench
	$(BUILD)/bin/window_bench
	$(BUILD)/bin/multi_bench
	$(BUILD)/bin/cli_bench
	$(BUILD)/bin/cold_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
