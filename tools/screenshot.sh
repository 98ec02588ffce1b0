#!/usr/bin/env bash
# Takes the README's screenshot: starts the built program on a private X server and writes the
# window, cut to its outline, over a neutral desktop colour to docs/screenshot.png.
#   tools/screenshot.sh [PROGRAM]   (default build/Wzornik)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
program="$(realpath "${1:-build/Wzornik}")"
[ -x "$program" ] || {
    echo "no program at $program: build it first (cmake --preset default && cmake --build --preset default)" >&2
    exit 1
}
out="${SCREENSHOT_OUT:-$PWD/docs/screenshot.png}"
margin=12
# A light grey desktop that lets the outline read without drawing attention.
export E2E_ROOT_COLOUR="#D9DCE0"
# The end-to-end helpers read the form table from the program's build folder.
source tests/e2e/lib.sh "$program" "$(dirname "$program")"
start_x
# On a dense screen (QT_SCALE_FACTOR) the form table's boxes grow with it.
TITLE_BOX="$(scale_box "${QT_SCALE_FACTOR:-1}" "$TITLE_BOX")"
start_program
park
settle window
mkdir -p "$(dirname "$out")"
convert "$SHOTS/window.png" \
    -crop "$((WW + 2 * margin))x$((WH + 2 * margin))+$((WX - margin))+$((WY - margin))" +repage \
    -strip "$out"
echo "wrote $out"
