#!/usr/bin/env bash
# Topics: choosing an entry of the list, by mouse or by the arrow keys, shows that topic's sheet
# from its top and its name in the title; coming back to a topic shows it exactly as before. The
# chosen topic stays marked while the list lacks the focus, and after the about sheet a click on
# it, or on another entry, brings a topic back.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x
start_program
park
settle start
TOP_ENTRY="112 132" # the first entry's icon, at the top of the list

# The list's selected entry, while the list has the focus, is the one caption drawn in the
# highlight colour: prints the window point in the middle of that caption.
highlighted_entry() {
    local x y w h
    read -r x y w h <<<"$LIST_BOX"
    convert "$SHOTS/$1.png" -crop "${w}x${h}+$((WX + x))+$((WY + y))" +repage \
        -fx 'b>0.6 && r<0.4 && g>0.35 && g<0.7 ? 1 : 0' -depth 8 txt:- |
        awk -F'[,:]' -v x0="$x" -v y0="$y" '/#FFFFFF/ {
            if (n == 0 || $1 < left) left = $1
            if (n == 0 || $1 > right) right = $1
            if (n == 0 || $2 < top) top = $2
            if (n == 0 || $2 > bottom) bottom = $2
            n++
        }
        END { if (n >= 20) print x0 + int((left + right) / 2), y0 + int((top + bottom) / 2) }'
}
entry_highlighted() {
    shot highlight-probe
    [ -n "$(highlighted_entry highlight-probe)" ]
}
same_as() { # same_as A B WHAT: the sheet and the title look alike in two screenshots
    [ "$(differ "$1" "$2" "$SHEET_BOX")" -eq 0 ] || fail "$3: the sheet differs"
    [ "$(differ "$1" "$2" "$TITLE_BOX")" -eq 0 ] || fail "$3: the title differs"
}

# Without the focus the list marks the chosen topic in a pale colour of its own.
marked_pixels() { count "$1" "$LIST_BOX" 'abs(r-0.769)<0.03 && abs(g-0.855)<0.03 && abs(b-0.949)<0.03'; }
[ "$(marked_pixels start)" -ge 20 ] || fail "no mark on the chosen topic while the sheet has the focus"

# A click on the entry already chosen gives the list the focus and changes nothing else.
read -r x y <<<"$TOP_ENTRY"
click "$x" "$y"
park
wait_until 30 "the chosen entry to be highlighted" entry_highlighted
settle focused
same_as start focused "a click on the chosen entry"

# Down chooses the second topic: another sheet under another title.
key Down
wait_changed focused "$TITLE_BOX" "the second topic's title" second
[ "$(differ start second "$SHEET_BOX")" -gt 500 ] || fail "the second topic shows the first sheet"
read -r second_x second_y <<<"$(highlighted_entry second)"
[ -n "$second_x" ] || fail "no highlighted entry after Down"

# Scrolled down, then back to the first topic by Up: its sheet shows from the top as at start.
xdotool mousemove "$((WX + 320))" "$((WY + 160))" click 5 click 5 click 5
park
wait_changed second "$SHEET_BOX" "the sheet to scroll" scrolled
xdotool mousemove "$((WX + x))" "$((WY + y))"
park
key Up
wait_changed scrolled "$TITLE_BOX" "the first topic again" first-again
same_as start first-again "the first topic chosen again"

# A click on the second entry shows its sheet again, whole and from the top.
pause_clicks
click "$second_x" "$second_y"
park
wait_changed first-again "$TITLE_BOX" "the second topic by a click" second-again
same_as second second-again "the second topic chosen by a click"

# After the about sheet, a click on another entry brings that topic back.
click 413 31 # Help
park
wait_changed second-again "$TITLE_BOX" "the about sheet" about
pause_clicks
click "$x" "$y"
park
wait_changed about "$TITLE_BOX" "the first topic after the about sheet" first-after-about
same_as start first-after-about "the first topic after the about sheet"

# After the about sheet, a click on the entry still chosen brings its topic back too.
click 413 31 # Help
park
wait_changed first-after-about "$TITLE_BOX" "the about sheet again" about-again
pause_clicks
click "$x" "$y"
park
wait_changed about-again "$TITLE_BOX" "the chosen topic clicked again" chosen-again
same_as start chosen-again "the chosen topic clicked again after the about sheet"
echo "topics ok"
