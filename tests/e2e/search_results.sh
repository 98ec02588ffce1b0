#!/usr/bin/env bash
# The results as you type: a query without its Polish letters lists the "Siła" entries under the
# query box; Down and Enter show one, marked while the query box keeps the focus; F3 goes on to
# the next; Esc closes the list, a second Esc the panel, and the program keeps running.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x
start_program
park
settle start

# The list opens under the title label below the panel, never over it; its first rows.
read -r px _ pw _ <<<"$PANEL_BOX"
read -r _ ty _ th <<<"$TITLE_BOX"
RESULTS_BOX="$px $((ty + th)) $pw 60"
# The mark's own yellow, which no sheet uses.
mark_pixels() { count "$1" "$SHEET_BOX" 'r>0.95 && g>0.85 && g<0.95 && b<0.4'; }

read -r sx sy <<<"$(centre "$BUTTON_SZUKAJ_BOX")"
click "$sx" "$sy"
park
wait_until 30 "the search panel" panel_shown
settle panel
read -r qx qy <<<"$(centre "$QUERY_BOX")"
click "$qx" "$qy"
park
type_text sila
wait_changed panel "$RESULTS_BOX" "the results list" listed
# Matches found without the diacritics are marked in their own, paler colour.
[ "$(count listed "$RESULTS_BOX" 'r>0.95 && g>0.74 && g<0.94 && b>0.25 && b<0.65')" -ge 20 ] ||
    fail "the matched text is not marked in the list"

key Down Return
wait_changed listed "$SHEET_BOX" "the chosen occurrence's sheet" shown
[ "$(mark_pixels shown)" -ge 20 ] || fail "no mark in the sheet while the query box has the focus"

key F3
wait_changed shown "$SHEET_BOX" "the next occurrence" next
[ "$(mark_pixels next)" -ge 20 ] || fail "no mark on the next occurrence"

key Escape
wait_changed next "$RESULTS_BOX" "the list to close" closed
panel_hidden_now() { ! panel_shown; }
key Escape
wait_until 30 "the panel to hide" panel_hidden_now
sleep 0.5
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "Esc in the search panel ended the program"

key ctrl+q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "Ctrl+Q ended the program with status $EXIT_STATUS"
log "search results: listed, shown and marked, stepped with F3, closed with Esc"
