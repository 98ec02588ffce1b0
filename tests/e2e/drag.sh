#!/usr/bin/env bash
# Dragging: the window follows a left-button drag on its picture or its title, snaps to the
# screen's edges within 10 pixels, and is not grabbed anywhere else.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x
start_program
park

WHEEL="110 60" # a bare spot of the picture, on the wheel

# drag "X Y" DX DY [BUTTON]: press at a window point, move by (DX, DY) in two steps, release.
# Each press waits out the double-click interval, so that none is taken for a double click.
# Like a hand, it rests at each step until the window has followed, so that a busy machine
# cannot take a motion for one made from where the window no longer stands.
drag() {
    local x y
    pause_clicks
    read -r x y <<<"$1"
    x=$((WX + x)) y=$((WY + y))
    xdotool mousemove "$x" "$y" mousedown "${4:-1}"
    xdotool mousemove "$((x + $2 / 2))" "$((y + $3 / 2))"
    window_stands_still
    xdotool mousemove "$((x + $2))" "$((y + $3))"
    window_stands_still
    xdotool mouseup "${4:-1}"
    park
}

# Presses that must not move the window. Each is followed by a real drag of (20, 10) from the
# wheel: the window then stands 20, 10 from where it stood before the press only if the press
# moved nothing.
while read -r x y button what; do
    read_geometry
    x0="$WX" y0="$WY"
    drag "$x $y" 60 40 "$button"
    drag "$WHEEL" 20 10
    expect_at "$((x0 + 20))" "$((y0 + 10))" "a press on $what"
done <<'EOF_PRESSES'
31 91 1 a hole of the outline
110 60 2 the picture with the middle button
380 278 1 the sheet-title label
240 150 1 the sheet view
178 31 1 the Search button over the title label
EOF_PRESSES

# Drags to a proposed place, and where the window must end up (screen 1024 x 768).
while read -r x y ex ey grip what; do
    read_geometry
    case "$grip" in
    wheel) from="$WHEEL" ;;
    title) from="300 30" ;;
    esac
    drag "$from" "$((x - WX))" "$((y - WY))"
    expect_at "$ex" "$ey" "$what"
done <<'EOF_DRAGS'
373 284 373 284 wheel a plain move
300 300 300 300 title a move by the title
9 284 0 284 wheel 9 from the left edge snaps to it
5 284 0 284 wheel still near the left edge stays on it
10 284 10 284 wheel 10 from the left edge stays
-50 100 0 100 wheel past the left edge stops on it
536 100 536 100 wheel 10 from the right edge stays
537 100 546 100 wheel 9 from the right edge snaps to it
200 459 200 459 wheel 10 from the bottom edge stays
200 460 200 469 wheel 9 from the bottom edge snaps to it
200 5 200 0 wheel near the top edge snaps to it
EOF_DRAGS
echo "drag ok"
