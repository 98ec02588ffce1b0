#!/usr/bin/env bash
# Builds every libFuzzer target of build-fuzz/ (configured by `cmake --preset fuzz`) and runs
# each for the given seconds (default 60) from its committed corpus; new inputs go to a scratch
# folder, crashes to build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-60}"
mkdir -p build-fuzz/crashes
# Only the fuzzers and what they link are built here: the rest of the project is the other
# builds' work.
targets=()
for corpus in fuzz/*/corpus/*/; do targets+=("fuzz_$(basename "$corpus")"); done
cmake --build build-fuzz -j "${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}"
status=0
for corpus in fuzz/*/corpus/*/; do
    name=$(basename "$corpus")
    bin="build-fuzz/fuzz/$(basename "$(dirname "$(dirname "$corpus")")")/fuzz_$name"
    [ -x "$bin" ] || { echo "no fuzzer for $corpus ($bin)"; status=1; continue; }
    # Seeds the build copies from the sources (wzornik_add_fuzzer's SEEDS) join the corpus.
    corpora=("$corpus")
    seeds="$(dirname "$bin")/corpus/$name"
    [ -d "$seeds" ] && corpora+=("$seeds")
    scratch=$(mktemp -d)
    echo "fuzzing $name for ${seconds}s"
    if ! ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$bin" "$scratch" "${corpora[@]}" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix=build-fuzz/crashes/"$name"- -print_final_stats=0 >"build-fuzz/$name.log" 2>&1; then
        echo "fuzzer $name failed; see build-fuzz/$name.log"; tail -30 "build-fuzz/$name.log"; status=1
    fi
    rm -rf "$scratch"
done
exit $status
