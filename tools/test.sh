#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the libFuzzer build (clang): each fuzzer runs briefly from its committed corpus;
#   2. the AddressSanitizer + UndefinedBehaviorSanitizer build: every test but the end-to-end ones;
#   3. the normal build: unit, widget, golden, fuzz-corpus and end-to-end tests.
#   4. the Windows build (tools/windows/build.sh): its tests under Wine, end-to-end and installer.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tools/install-deps.sh
jobs=$(nproc)

# Services the end-to-end tests need (X server, print queue) are started by tests/e2e itself.

# Qt for MinGW, when the cache lacks it, builds from the start at the lowest priority: it takes
# the cores the Linux stages leave idle (a fuzzer runs on one, the end-to-end tests mostly wait)
# and is ready, or nearly, when the Windows stage needs it.
# It runs as a process group of its own so that a failing stage stops all of it (its build
# folder keeps what it compiled for the next run), but in this session: a session of its own
# would be scheduled as a peer of this one, whatever its priority.
qt_log=$(mktemp)
set -m
nice -n 19 bash -c 'tools/windows/qt-mingw.sh && tools/windows/googletest-mingw.sh &&
    tools/windows/muparser-mingw.sh' \
    </dev/null >"$qt_log" 2>&1 &
qt_pid=$!
set +m
trap 'kill -- -"$qt_pid" 2>/dev/null || true; rm -f "$qt_log"' EXIT

echo "== fuzzing (clang, libFuzzer) =="
cmake --preset fuzz >/dev/null
FUZZ_JOBS="$jobs" tools/fuzz.sh "${FUZZ_SECONDS:-20}"

echo "== sanitizer build =="
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== normal build =="
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

echo "== Windows build (MinGW cross build, tests under Wine) =="
if ! wait "$qt_pid"; then
    echo "Qt, GoogleTest or muparser for MinGW did not build:"; tail -n 40 "$qt_log"; exit 1
fi
# Qt for MinGW is built once into /var/cache/wzornik; the host pack tool is the normal build's.
WZORNIK_WIN_BUILD=build-win WZORNIK_HOST_BUILD=build WZORNIK_JOBS="$jobs" tools/windows/build.sh
WZORNIK_TEST_JOBS="$jobs" tests/windows/run.sh build-win build
