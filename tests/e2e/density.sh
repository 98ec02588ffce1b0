#!/usr/bin/env bash
# The window on a dense screen (QT_SCALE_FACTOR, the script's third argument): cut to the 1x
# outline scaled as a mask, no fuchsia-tinted pixel along the outline, and art drawn at the
# screen's density, with more detail than a smooth upscale of the 1x window.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
FACTOR="${3:?the scale factor}"
start_x

# The 1x window first, as the picture to compare with.
start_program
park
settle plain
crop plain "0 0 $WINDOW_W $WINDOW_H" plain-window
kill "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
forget_pid "$PROGRAM_PID"
wait_until 10 "the 1x window to go" bash -c '! xdotool search --onlyvisible --name "^Wzornik$" >/dev/null 2>&1'

# The form table's boxes are 1x; on this screen they are FACTOR times larger.
TITLE_BOX="$(scale_box "$FACTOR" "$TITLE_BOX")"
PANEL_BOX="$(scale_box "$FACTOR" "$PANEL_BOX")"
DENSE_W="$(awk -v f="$FACTOR" -v w="$WINDOW_W" 'BEGIN { print int(w * f + 0.5) }')"
DENSE_H="$(awk -v f="$FACTOR" -v h="$WINDOW_H" 'BEGIN { print int(h * f + 0.5) }')"

QT_SCALE_FACTOR="$FACTOR" start_program
park
WINDOW_W="$DENSE_W" WINDOW_H="$DENSE_H" settle dense
[ "$((WW - DENSE_W))" -le 1 ] && [ "$((DENSE_W - WW))" -le 1 ] &&
    [ "$((WH - DENSE_H))" -le 1 ] && [ "$((DENSE_H - WH))" -le 1 ] ||
    fail "window is ${WW}x$WH at $FACTOR, expected ${DENSE_W}x$DENSE_H"

# The 1x capture smoothly enlarged, over the machine's wheel (no text there).
WHEEL_BOX="4 4 150 110"
read -r bx by bw bh <<<"$WHEEL_BOX"
convert "$SHOTS/plain-window.png" -crop "${bw}x${bh}+${bx}+${by}" +repage \
    -filter Triangle -resize "$(awk -v f="$FACTOR" 'BEGIN { print f * 100 }')%" "$SHOTS/smooth.ppm"

picture="$E2E_SOURCE_DIR/content/pictures/Tlo.bmp"
convert "$picture" -depth 8 "$SHOTS/picture.ppm"
convert "$SHOTS/dense.png" -depth 8 "$SHOTS/dense.ppm"
key="$(convert "$picture" -crop 1x1+0+0 -depth 8 txt:- | sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p')"
root="$(printf '%d %d %d' "0x${ROOT_COLOUR:1:2}" "0x${ROOT_COLOUR:3:2}" "0x${ROOT_COLOUR:5:2}")"
# shellcheck disable=SC2086
python3 "$(dirname "${BASH_SOURCE[0]}")/density_check.py" "$SHOTS/dense.ppm" "$SHOTS/picture.ppm" \
    $key "$FACTOR" $root "$WX" "$WY" "$SHOTS/smooth.ppm" "$WHEEL_BOX" >"$E2E_DIR/figures"
cat "$E2E_DIR/figures" >&2
read -r _ cut_wrong < <(grep '^cut-wrong' "$E2E_DIR/figures")
read -r _ fuchsia < <(grep '^fuchsia' "$E2E_DIR/figures")
read -r _ dense_edges smooth_edges < <(grep '^edges' "$E2E_DIR/figures")

[ "$cut_wrong" -eq 0 ] || fail "$cut_wrong pixels cut otherwise than the 1x key scaled as a mask"
[ "$fuchsia" -eq 0 ] || fail "$fuchsia fuchsia-tinted pixels along the outline"
awk -v d="$dense_edges" -v s="$smooth_edges" 'BEGIN { exit !(d > 1.1 * s) }' ||
    fail "the art is no sharper than a smooth upscale (edges $dense_edges against $smooth_edges)"
echo "density $FACTOR ok"
