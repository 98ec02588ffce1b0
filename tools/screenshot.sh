#!/usr/bin/env bash
# Takes the README's screenshot: starts the built program on a private X server and writes the
# window, cut to its outline, over a neutral desktop colour to docs/screenshot.png.
#   tools/screenshot.sh [PROGRAM]   (default build/Wzornik)
# SCREENSHOT_SCALE=200 starts it at that zoom; SCREENSHOT_QUERY=siła types that into the search
# and takes the results list too; SCREENSHOT_OUT names another file.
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
scale="${SCREENSHOT_SCALE:-100}"
query="${SCREENSHOT_QUERY:-}"
# On a dense screen (QT_SCALE_FACTOR) and zoomed the form table's boxes grow with it.
factor="$(awk -v d="${QT_SCALE_FACTOR:-1}" -v s="$scale" 'BEGIN { print d * s / 100 }')"
TITLE_BOX="$(scale_box "$factor" "$TITLE_BOX")"
PANEL_BOX="$(scale_box "$factor" "$PANEL_BOX")"
start_program "$program" --scale "$scale"
park
# The results list: another window of the program's name (under Xvfb, xdotool's search by that
# name does not list it, so every window is asked for its name).
results_list() {
    local w
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        [ "$w" != "$WID" ] && [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Wzornik ] && OTHER="$w" && return 0
    done
    return 1
}
# What is taken: the window, and with a query the results list beside it ("x0 y0 x1 y1").
left=$WX top=$WY right=$((WX + WW)) bottom=$((WY + WH))
if [ -n "$query" ]; then
    xdotool windowfocus --sync "$WID"
    key ctrl+f
    wait_until 30 "the search panel" panel_shown
    type_text "$query"
    wait_until 30 "the results list" results_list
    read -r px py pw ph <<<"$(xdotool getwindowgeometry --shell "$OTHER" |
        awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }')"
    left=$((px < left ? px : left)) top=$((py < top ? py : top))
    right=$((px + pw > right ? px + pw : right)) bottom=$((py + ph > bottom ? py + ph : bottom))
fi
settle window
mkdir -p "$(dirname "$out")"
convert "$SHOTS/window.png" \
    -crop "$((right - left + 2 * margin))x$((bottom - top + 2 * margin))+$((left - margin))+$((top - margin))" +repage \
    -strip "$out"
echo "wrote $out"
