#!/usr/bin/env bash
# The zoom from the keyboard and the command line: Ctrl+plus twice gives 150 % (717 x 449), still
# cut to the outline and still snapping to the screen's edges; Ctrl+0 gives back 478 x 299;
# `--scale 200` starts at 956 x 598.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
if [ "${3:-}" = small ]; then
    # On a 1280 x 800 screen, 300 % (1434 x 897) does not fit: the window stops at 250 %
    # (1195 x 748), wholly on the screen, from the command line and from the keys; Ctrl+0 puts
    # it back where it stood.
    SCREEN_W=1280 SCREEN_H=800
    start_x
    title_1x="$TITLE_BOX"
    TITLE_BOX="$(scale_box 2.5 "$TITLE_BOX")"
    start_program "$WZORNIK" --scale 300
    [ "${WW}x$WH" = "1195x748" ] || fail "--scale 300 on 1280 x 800 starts at ${WW}x$WH, expected 1195x748"
    [ "$WX" -ge 0 ] && [ "$WY" -ge 0 ] && [ $((WX + WW)) -le 1280 ] && [ $((WY + WH)) -le 800 ] ||
        fail "the window at $WX,$WY ${WW}x$WH is not wholly on the 1280 x 800 screen"
    kill "$PROGRAM_PID"
    wait "$PROGRAM_PID" 2>/dev/null || true
    forget_pid "$PROGRAM_PID"
    wait_until 10 "the window to go" bash -c '! xdotool search --onlyvisible --name "^Wzornik$" >/dev/null 2>&1'
    TITLE_BOX="$title_1x"
    start_program
    x0="$WX" y0="$WY"
    click 300 30
    for _ in 1 2 3 4 5 6; do key ctrl+plus; sleep 0.2; done
    wait_until 10 "the window at 250 %" bash -c "xdotool getwindowgeometry --shell $WID | grep -qx WIDTH=1195"
    read_geometry
    [ "$WX" -ge 0 ] && [ "$WY" -ge 0 ] && [ $((WX + WW)) -le 1280 ] && [ $((WY + WH)) -le 800 ] ||
        fail "zoomed by the keys, the window at $WX,$WY ${WW}x$WH is not wholly on the screen"
    key ctrl+0
    wait_until 10 "the window back at 478 x 299" bash -c "xdotool getwindowgeometry --shell $WID | grep -qx WIDTH=478"
    read_geometry
    [ "$WX,$WY" = "$x0,$y0" ] || fail "Ctrl+0 left the window at $WX,$WY, not where it stood ($x0,$y0)"
    echo "zoom on a small screen ok"
    exit 0
fi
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
