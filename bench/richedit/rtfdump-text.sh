#!/bin/sh
# Times `rtfdump --text` against unrtf, each as a whole process, on the generated sheet of the
# largest real sheet's size (2.6 MB), with no display. Figures go into bench/README.md.
# Usage: bench/richedit/rtfdump-text.sh [build-dir]   (default: build)
set -eu
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/richedit/write_bench_sheet" "$work/sheet.rtf"
cd "$work"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM hyperfine --shell=none --warmup 5 --runs 60 \
    "$build/platform/richedit/tools/rtfdump/rtfdump --text sheet.rtf" \
    "unrtf --nopict --text sheet.rtf"
