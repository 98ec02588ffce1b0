#!/usr/bin/env bash
# The zoom from the keyboard and the command line: Ctrl+plus twice gives 150 % (717 x 449), still
# cut to the outline and still snapping to the screen's edges; Ctrl+0 gives back 478 x 299;
# `--scale 200` starts at 956 x 598.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x
start_program
park

near() { [ "$(($1 - $2))" -le 1 ] && [ "$(($2 - $1))" -le 1 ]; }
wait_size() {
    read_geometry
    near "$WW" "$1" && near "$WH" "$2"
}

# The outline at a scale: pixels cut otherwise than the 1x key mask enlarged by nearest
# neighbour (one pixel of slack at its edges), and fuchsia-tinted pixels along it.
picture="$E2E_SOURCE_DIR/content/pictures/Tlo.bmp"
convert "$picture" -depth 8 "$SHOTS/picture.ppm"
key="$(convert "$picture" -crop 1x1+0+0 -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')"
root="$(printf '%d %d %d' "0x${ROOT_COLOUR:1:2}" "0x${ROOT_COLOUR:3:2}" "0x${ROOT_COLOUR:5:2}")"
outline_wrong() {
    local percent="$1" name="$2"
    convert "$SHOTS/$name.png" -depth 8 "$SHOTS/$name.ppm"
    # shellcheck disable=SC2086
    python3 "$(dirname "${BASH_SOURCE[0]}")/density_check.py" "$SHOTS/$name.ppm" \
        "$SHOTS/picture.ppm" $key "$(awk -v p="$percent" 'BEGIN { print p / 100 }')" $root \
        "$WX" "$WY" - "0 0 0 0" | awk '{ n += $2 } END { print n }'
}

x0="$WX" y0="$WY"
click 300 30 # the title bar: the window has the focus
key ctrl+plus
key ctrl+plus
wait_until 10 "the window at 150 %" wait_size 717 449
[ "$WX,$WY" = "$x0,$y0" ] || fail "the zoom moved the corner from ($x0, $y0) to ($WX, $WY)"
park
WINDOW_W=717 WINDOW_H=449 settle zoomed
wrong="$(outline_wrong 150 zoomed)"
[ "$wrong" -eq 0 ] || fail "$wrong pixels of the 150 % outline are cut wrong or fuchsia-tinted"

# Still snapping: moved to 6 pixels from the left edge, the window lies on it.
xdotool windowmove "$WID" 6 100
wait_until 10 "the window snapped to the left edge" bash -c "xdotool getwindowgeometry --shell $WID | grep -qx X=0"

key ctrl+0
wait_until 10 "the window back at 478 x 299" wait_size 478 299
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
forget_pid "$PROGRAM_PID"
wait_until 10 "the window to go" bash -c '! xdotool search --onlyvisible --name "^Wzornik$" >/dev/null 2>&1'

# From the command line: the title is where the scale puts it.
TITLE_BOX="$(awk '{ printf "%d %d %d %d\n", 2 * $1, 2 * $2, 2 * $3, 2 * $4 }' <<<"$TITLE_BOX")"
start_program "$WZORNIK" --scale 200
[ "${WW}x$WH" = "956x598" ] || fail "--scale 200 starts at ${WW}x$WH, expected 956x598"
park
WINDOW_W=956 WINDOW_H=598 settle large
wrong="$(outline_wrong 200 large)"
[ "$wrong" -eq 0 ] || fail "$wrong pixels of the 200 % outline are cut wrong or fuchsia-tinted"
echo "zoom ok"
