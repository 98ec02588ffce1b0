#!/usr/bin/env bash
# Start-up: the window appears centred, 478 x 299, cut exactly to its picture's outline, with the
# first topic's sheet and its green title, and the search panel hidden.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x
start_program
park
settle start

[ "$WX,$WY" = "273,234" ] || fail "window at ($WX, $WY), expected centred at (273, 234)"
[ "${WW}x$WH" = "${WINDOW_W}x$WINDOW_H" ] || fail "window is ${WW}x$WH, expected ${WINDOW_W}x$WINDOW_H"

# Points of the picture, and whether the desktop shows through there.
while read -r x y expect what; do
    colour="$(pixel start "$x" "$y")"
    root="$(printf '%d %d %d' "0x${ROOT_COLOUR:1:2}" "0x${ROOT_COLOUR:3:2}" "0x${ROOT_COLOUR:5:2}")"
    if [ "$expect" = desktop ]; then
        [ "$colour" = "$root" ] || fail "($x, $y), $what: shows ($colour), expected the desktop"
    else
        [ "$colour" != "$root" ] || fail "($x, $y), $what: the desktop shows through"
    fi
done <<'EOF_POINTS'
0 0 desktop top-left corner of the margin
477 298 desktop bottom-right corner of the margin
171 114 desktop gap between the machine and the right panel
31 91 desktop hole inside the bent pipe
51 154 desktop gap beside the green tube
49 204 desktop gap beside the green flask
272 283 desktop hole under the small pipe bend
110 60 window the wheel
300 30 window the title bar
240 150 window the sheet view
112 200 window the topic list
445 31 window the Close button
EOF_POINTS

# Everywhere else too: the desktop shows exactly through the picture's key-coloured pixels.
expected_outline outline-expected
seen_outline start outline-seen
wrong="$(pixels_differing outline-expected outline-seen)"
[ "$wrong" -eq 0 ] || fail "$wrong pixels of the window's outline differ from the picture's"

# The round buttons' corners show the picture behind them, not the strip's fuchsia (255, 0, 255).
fuchsia="$(count start "0 0 $WINDOW_W $WINDOW_H" 'r>0.99 && g<0.01 && b>0.99')"
[ "$fuchsia" -eq 0 ] || fail "$fuchsia fuchsia pixels show around the buttons"

# The first sheet's title is green on the tube; the search panel (grey 148) is hidden.
[ "$(count start "$TITLE_BOX" 'g>0.8 && r<0.3 && b<0.3')" -ge 15 ] || fail "no green title"
grey="$(count start "$PANEL_BOX" 'abs(r-0.58)<0.01 && abs(g-0.58)<0.01 && abs(b-0.58)<0.01')"
[ "$grey" -lt 500 ] || fail "the search panel shows at start ($grey grey pixels)"
echo "startup ok"
