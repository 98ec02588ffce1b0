#!/usr/bin/env bash
# Links from Wzornik.exe go to the shell's URL handler; Wine's hands them on to the desktop's
# default handler, here a recorder. The about sheet's mail address and home page, each reached
# by Tab and opened by Enter.
#   links.sh PROGRAM HOST_BUILD (PROGRAM starts Wzornik.exe under Wine; run.sh makes it)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
setup_links
start_x
start_program
park
settle start
xdotool windowfocus --sync "$WID"
key F1
wait_changed start "$TITLE_BOX" "the about sheet" about

# The keyboard in the sheet: a click below its text, where there is no link.
read -r x y w h <<<"$SHEET_BOX"
click "$((x + w / 2))" "$((y + h - 10))"
park

expect_link() {
    wait_until 60 "$3 to reach the link handler" more_links_than "$(($1 - 1))"
    local got
    got="$(sed -n "${1}p" "$LINKS")"
    [ "$got" = "$2" ] || fail "$3: the handler got \"$got\", expected \"$2\""
}
key Tab
key Return
expect_link 1 "mailto:wzornik@example.org" "Enter on the mail address"
key Tab
key Return
expect_link 2 "http://www.example.org/wzornik/" "Enter on the home page"
sleep 2
[ "$(links_count)" -eq 2 ] || fail "unexpected addresses opened: $(tr '\n' ' ' <"$LINKS")"
echo "wine links ok"
