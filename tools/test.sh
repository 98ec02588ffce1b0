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
# Qt for MinGW is built once into /var/cache/wzornik; the host pack tool is the normal build's.
WZORNIK_WIN_BUILD=build-win WZORNIK_HOST_BUILD=build WZORNIK_JOBS="$jobs" tools/windows/build.sh
WZORNIK_TEST_JOBS="$jobs" tests/windows/run.sh build-win build
