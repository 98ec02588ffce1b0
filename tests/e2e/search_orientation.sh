#!/usr/bin/env bash
# The search keeps the user oriented, read through AT-SPI on a private D-Bus: a click on the
# magnifier puts the cursor in the query box, so "siła" typed fills it; "ładunek" lists "Prawo
# Coulomba" by the name of its quantity; after Enter on "energia" the topic shown is among the
# topic list's visible rows, though the list had been scrolled away from it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x
start_accessibility_bus
start_program
park
settle start

read -r sx sy <<<"$(centre "$BUTTON_SZUKAJ_BOX")"
click "$sx" "$sy"
park
wait_until 30 "the search panel" panel_shown
type_text "siła"
atspi query "siła"
# What was typed went to the query, not to the topic list's type-ahead.
settle typed
[ "$(differ start typed "$TITLE_BOX")" -eq 0 ] || fail "typing after the magnifier changed the topic"

key ctrl+a
type_text "ładunek"
atspi listed "Prawo Coulomba"

# The first "energia" is on the first sheet, the one shown: the list is scrolled to its end
# with the wheel, away from it, and Enter must bring it back.
read -r lx ly <<<"$(centre "$LIST_BOX")"
xdotool mousemove "$((WX + lx))" "$((WY + ly))"
for _ in 1 2 3 4 5 6 7 8 9 10 11 12; do xdotool click 5; done
park
settle scrolled
[ "$(differ typed scrolled "$LIST_BOX")" -gt 0 ] || fail "the wheel did not scroll the topic list"
read -r qx qy <<<"$(centre "$QUERY_BOX")"
click "$qx" "$qy"
park
key ctrl+a
type_text "energia"
key Return
wait_changed scrolled "$LIST_BOX" "the topic list to scroll to the topic shown" found
atspi topic-in-sight
key ctrl+q
wait_exit
log "PASS"
