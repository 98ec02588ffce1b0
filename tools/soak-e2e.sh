#!/usr/bin/env bash
# soak-e2e.sh N: runs the end-to-end tests of the default build (CTest label e2e) N times, on a
# machine kept busy by one busy loop for every core this script may run on, and prints the
# failures counted by test. Pin it to try a small machine: taskset -c 0,1 tools/soak-e2e.sh 10.
# The build must be made first (cmake --preset default && cmake --build --preset default).
# A failing test's screenshots and logs are kept in build/soak/round-R/NAME. The status is 1 when
# any test failed, 2 for a wrong call.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

rounds="${1:-}"
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: tools/soak-e2e.sh ROUNDS (a whole number from 1)" >&2
    exit 2
fi
build=build
[ -x "$build/Wzornik" ] || { echo "no build in $build/: cmake --build --preset default first" >&2; exit 2; }

# The load: as many busy loops as cores the scheduler lets this script use (nproc follows the
# affinity that taskset sets), each inheriting that affinity. Stopped by their own ids at the end.
load_pids=()
stop_load() {
    local pid
    for pid in "${load_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_load EXIT
cores="$(nproc)"
for ((i = 0; i < cores; i++)); do
    bash -c 'while :; do :; done' &
    load_pids+=("$!")
done

declare -A failures=()
tests=()
soak="$build/soak"
rm -rf "$soak"
mkdir -p "$soak"
for ((round = 1; round <= rounds; round++)); do
    log="$soak/round-$round.log"
    rm -rf "$build/tests/e2e/artifacts"
    ctest --test-dir "$build" -L e2e --output-on-failure >"$log" 2>&1 || true
    # One line a test: "  3/22 Test #497: e2e_topics .....   Passed   12.3 sec", or ***Failed,
    # ***Timeout, ***Exception and the like.
    while read -r name result; do
        [ -n "${failures[$name]+set}" ] || { failures[$name]=0; tests+=("$name"); }
        case "$result" in
        Passed | Skipped | '***Skipped') ;;
        *)
            failures[$name]=$((failures[$name] + 1))
            if [ -d "$build/tests/e2e/artifacts/${name#e2e_}" ]; then
                mkdir -p "$soak/round-$round"
                cp -r "$build/tests/e2e/artifacts/${name#e2e_}" "$soak/round-$round/$name"
            fi
            ;;
        esac
    done < <(sed -nE 's/^ *[0-9]+\/[0-9]+ +Test +#[0-9]+: +([^ ]+) \.*( *)([^ ]+).*/\1 \3/p' "$log")
    failed=0
    for name in "${tests[@]}"; do failed=$((failed + failures[$name])); done
    echo "round $round of $rounds: $(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$log" || echo 'no summary')" \
        "($failed failures so far)"
done

echo "e2e soak: $rounds rounds of ${#tests[@]} tests, $cores busy loops on $cores cores"
total=0
for name in "${tests[@]}"; do
    count="${failures[$name]}"
    total=$((total + count))
    [ "$count" -eq 0 ] || printf '  %-28s failed %d of %d\n' "$name" "$count" "$rounds"
done
echo "failures: $total"
[ "$total" -eq 0 ]
