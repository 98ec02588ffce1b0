#!/usr/bin/env bash
# Wzornik.exe under Wine: the window appears cut to its picture's outline through the window
# region, a topic is chosen, drags snap to the screen's edges, and Close ends the program with
# status 0.
#   e2e.sh PROGRAM HOST_BUILD (PROGRAM starts Wzornik.exe under Wine; run.sh makes it)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
start_x
start_program
park
settle start

[ "${WW}x$WH" = "${WINDOW_W}x$WINDOW_H" ] || fail "window is ${WW}x$WH, expected ${WINDOW_W}x$WINDOW_H"
# The desktop shows exactly through the picture's key-coloured pixels.
expected_outline outline-expected
seen_outline start outline-seen
wrong="$(pixels_differing outline-expected outline-seen)"
[ "$wrong" -eq 0 ] || fail "$wrong pixels of the window's outline differ from the picture's"

# The second entry's icon in the list: another title and another sheet.
click 112 205
park
wait_changed start "$TITLE_BOX" "the second topic's title" second
[ "$(differ start second "$SHEET_BOX")" -gt 500 ] || fail "the second topic shows the first sheet"

# Drags by xdotool from a bare spot of the picture: each step of the drag moves the window,
# and the system hands every move to the position handler first (screen 1024 x 768, window
# 478 x 299). A move of the X window alone, as xdotool windowmove makes, Wine does not report
# to a window it places itself, so the moves come from the program.
# Wine reads a motion's position against where it last saw the window, so a motion that comes
# while the window is still moving can be read against the old place and lost; a hand that
# stops at the goal sends one more motion there once the window stands still, and so does this.
drag_to() {
    local x=$((WX + 110)) y=$((WY + 60))
    local gx=$((x + $1 - WX)) gy=$((y + $2 - WY))
    pause_clicks
    xdotool mousemove "$x" "$y" mousedown 1
    xdotool mousemove "$((x + ($1 - WX) / 2))" "$((y + ($2 - WY) / 2))"
    window_stands_still
    xdotool mousemove "$((gx + 1))" "$gy"
    window_stands_still
    xdotool mousemove "$gx" "$gy"
    window_stands_still
    xdotool mouseup 1
    park
}
while read -r x y ex ey what; do
    drag_to "$x" "$y"
    expect_at "$ex" "$ey" "$what"
done <<'EOF_MOVES'
300 200 300 200 a plain move
9 200 0 200 9 from the left edge snaps to it
10 200 10 200 10 from the left edge stays
537 100 546 100 9 from the right edge snaps to it
200 460 200 469 9 from the bottom edge snaps to it
200 5 200 0 near the top edge snaps to it
EOF_MOVES
settle moved

# The Close button ends the program normally.
read -r x y <<<"$(centre "$BUTTON_ZAMKNIJ_BOX")"
click "$x" "$y"
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the program ended with status $EXIT_STATUS"
echo "wine e2e ok"
