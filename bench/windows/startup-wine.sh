#!/usr/bin/env bash
# Start-up to the first painted sheet: Wzornik.exe under Wine next to the Linux build, each on
# a private X server, from the start of the process until its window shows the sheet's green
# title, polled every 20 ms. Prints each run and the median. No goal: Wine is not Windows.
#   startup-wine.sh WIN_BUILD HOST_BUILD [RUNS]
# HOST_BUILD holds the Linux program (Wzornik) and the form table.
set -euo pipefail
win_build="$(cd "$1" && pwd)"
host_build="$(cd "$2" && pwd)"
runs="${3:-7}"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WZORNIK=true # lib.sh wants a program; each run below names its own
set -- "$WZORNIK" "$host_build"
source "$source_dir/tests/e2e/lib.sh"
E2E_LIMIT=600
start_x
wine_prefix="$E2E_DIR/prefix"
"$source_dir/tools/windows/wine.sh" --prefix "$wine_prefix" --init

green_title() {
    import -window "$WID" "$SHOTS/probe.png" 2>/dev/null || return 1
    local x y w h
    read -r x y w h <<<"$TITLE_BOX"
    [ "$(convert "$SHOTS/probe.png" -crop "${w}x${h}+$x+$y" +repage \
        -fx '(g>0.8 && r<0.3 && b<0.3) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:)" -ge 15 ]
}

# time_one COMMAND...: milliseconds from start to the painted sheet; the program is then ended.
time_one() {
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 &
    PROGRAM_PID=$!
    WID=""
    until [ -n "$WID" ] && green_title; do
        WID="$(xdotool search --onlyvisible --name '^Wzornik$' 2>/dev/null | head -n 1 || true)"
        sleep 0.02
    done
    end=$(date +%s%N)
    kill "$PROGRAM_PID"
    wait "$PROGRAM_PID" 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

for what in linux wine; do
    case "$what" in
    linux) cmd=("$host_build/Wzornik") ;;
    wine) cmd=("$source_dir/tools/windows/wine.sh" --prefix "$wine_prefix" "$win_build/deploy/Wzornik/Wzornik.exe") ;;
    esac
    time_one "${cmd[@]}" >/dev/null # a first run fills the caches
    times=()
    for _ in $(seq "$runs"); do times+=("$(time_one "${cmd[@]}")"); done
    printf '%s: %s ms, median %s ms\n' "$what" "${times[*]}" "$(printf '%s\n' "${times[@]}" | median)"
done
