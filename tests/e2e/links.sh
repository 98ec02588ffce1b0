#!/usr/bin/env bash
# Links: the about sheet's mail and web addresses open with the system's default handler (here a
# recorder), with the left or the right button, or by Tab and Enter; a press on one link released
# on another, or a double click's second press, opens nothing more.
#   links.sh PROGRAM BUILD_DIR [right]
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
setup_links
start_x
start_program
park
settle start
click 413 31 # Help
park
wait_changed start "$TITLE_BOX" "the about sheet" about

MAIL="mailto:wzornik@example.org"
WEB="http://www.example.org/wzornik/"

# The lines of blue text in the view, top to bottom, as the window point in the middle of each:
# the author's name, then the mail address, then the home page.
blue_lines() {
    local x y w h
    read -r x y w h <<<"$SHEET_BOX"
    convert "$SHOTS/$1.png" -crop "${w}x${h}+$((WX + x))+$((WY + y))" +repage \
        -fx 'b>0.7 && r<0.35 && g<0.35 ? 1 : 0' -depth 8 txt:- |
        awk -F'[,:]' -v x0="$x" -v y0="$y" '/#FFFFFF/ { print $2, $1 }' | sort -n |
        awk -v x0="$x" -v y0="$y" '
            function flush() { if (n >= 20) print x0 + int((left + right) / 2), y0 + int((top + bottom) / 2) }
            {
                if (n > 0 && $1 > bottom + 3) { flush(); n = 0 }
                if (n == 0) { top = $1; left = $2; right = $2 }
                bottom = $1
                if ($2 < left) left = $2
                if ($2 > right) right = $2
                n++
            }
            END { flush() }'
}
mapfile -t lines < <(blue_lines about)
[ "${#lines[@]}" -ge 3 ] || fail "expected three blue lines in the about sheet, found ${#lines[@]}"
read -r mail_x mail_y <<<"${lines[${#lines[@]} - 2]}"
read -r web_x web_y <<<"${lines[${#lines[@]} - 1]}"

# expect_link N ADDRESS WHAT: waits for the handler's Nth address and checks it.
expect_link() {
    wait_until 30 "$3 to reach the link handler" more_links_than "$(($1 - 1))"
    local got
    got="$(sed -n "${1}p" "$LINKS")"
    [ "$got" = "$2" ] || fail "$3: the handler got \"$got\", expected \"$2\""
}

# The right button opens a link as the left one does. CTest runs this case on its own, so that
# what it finds stands apart from the left-button cases.
if [ "${3:-}" = right ]; then
    click "$web_x" "$web_y" 3
    expect_link 1 "$WEB" "a right click on the home page"
    echo "links with the right button ok"
    exit 0
fi

click "$mail_x" "$mail_y" 1
expect_link 1 "$MAIL" "a left click on the mail address"
pause_clicks
click "$web_x" "$web_y" 1
expect_link 2 "$WEB" "a left click on the home page"

# Pressed on the mail address, released on the home page: nothing. A double click on the home
# page opens it once. The left click after them shows what they opened: only its own address
# may follow, after the double click's one.
pause_clicks
xdotool mousemove "$((WX + mail_x))" "$((WY + mail_y))" mousedown 1
xdotool mousemove "$((WX + web_x))" "$((WY + web_y))" mouseup 1
pause_clicks
xdotool mousemove "$((WX + web_x))" "$((WY + web_y))" click --repeat 2 --delay 80 1
expect_link 3 "$WEB" "a double click on the home page"
pause_clicks
click "$mail_x" "$mail_y" 1
expect_link 4 "$MAIL" "a left click on the mail address"
[ "$(links_count)" -eq 4 ] || fail "unexpected addresses opened: $(tr '\n' ' ' <"$LINKS")"

# From the keyboard: Tab steps from the view to the mail address, then to the home page, and
# Enter opens the one stepped to.
key Tab
key Return
expect_link 5 "$MAIL" "Enter on the mail address reached by Tab"
key Tab
key Return
expect_link 6 "$WEB" "Enter on the home page reached by Tab"
[ "$(links_count)" -eq 6 ] || fail "unexpected addresses opened: $(tr '\n' ' ' <"$LINKS")"
echo "links ok"
