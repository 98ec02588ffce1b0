#!/usr/bin/env bash
# Search: the Search button opens the panel; a query shows the first sheet that holds it, under its
# title, with the found text selected; letter case does not matter and a repeated search, from
# whatever topic is shown, lands on the same place.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x
start_program
park
settle start

QUERY_AT="$(centre "$QUERY_BOX")"
SEARCH_BUTTON="$(centre "$SEARCH_BUTTON_BOX")" # the panel's own button
# Highlighted text in the view, shortened above the panel: the selection colour, which no sheet uses.
# The box stands inside the view's focus frame, drawn in that colour too.
read -r vx vy vw vh <<<"$SHEET_WITH_PANEL_BOX"
VIEW_BOX="$((vx + 3)) $((vy + 3)) $((vw - 6)) $((vh - 6))"
selection_pixels() { count "$1" "$VIEW_BOX" 'b>0.6 && r<0.4 && g>0.35 && g<0.7'; }

# search QUERY BEFORE NAME: types the query, runs the search and waits for the found sheet's title,
# then moves the focus from the query box back to the view (Shift+Tab) so the selection is drawn.
search() {
    local query="$1" before="$2" name="$3"
    read -r qx qy <<<"$QUERY_AT"
    click "$qx" "$qy"
    key ctrl+a
    type_text "$query"
    read -r bx by <<<"$SEARCH_BUTTON"
    click "$bx" "$by"
    park
    wait_changed "$before" "$TITLE_BOX" "the search for \"$query\" to show its sheet" "$name"
    key shift+Tab
    wait_changed "$name" "$SHEET_BOX" "the found text of \"$query\" to be selected" "$name-selected"
}

# The first entry: the list scrolled back to its top with the wheel, since a match shown
# scrolls the list to its own topic, then a click on the top entry.
first_entry() {
    read -r lx ly <<<"$(centre "$LIST_BOX")"
    xdotool mousemove "$((WX + lx))" "$((WY + ly))"
    for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do xdotool click 4; done
    sleep 0.3
    click 112 132
}

click 173 31 # Search
park
wait_until 30 "the search panel" panel_shown
settle panel

# "mikro" is the name of a prefix: it is found on another sheet than the first.
search mikro panel found
[ "$(differ start found "$SHEET_BOX")" -gt 500 ] || fail "the search left the first sheet in view"
[ "$(selection_pixels found)" -lt 5 ] || fail "the selection shows before the view has the focus"
[ "$(selection_pixels found-selected)" -ge 20 ] || fail "no selected text in the view after the search"

# Back on the first topic, the same query in capitals finds the same place again.
pause_clicks
first_entry
park
wait_changed found-selected "$TITLE_BOX" "the first topic" first
search MIKRO first found-again
for box in "$TITLE_BOX" "$VIEW_BOX"; do
    [ "$(differ found-selected found-again-selected "$box")" -eq 0 ] ||
        fail "\"MIKRO\" does not land where \"mikro\" did (box $box)"
done
# Polish capitals fold to their small letters too: "SIŁA LORENTZA" lands on the heading that
# "siła lorentza" finds.
pause_clicks
search "SIŁA LORENTZA" found-again-selected lorentz
[ "$(differ found-again-selected lorentz "$TITLE_BOX")" -gt 0 ] || fail "\"SIŁA LORENTZA\" shows the prefix sheet"
pause_clicks
first_entry
park
wait_changed lorentz-selected "$TITLE_BOX" "the first topic" first-again
search "siła lorentza" first-again lorentz-again
for box in "$TITLE_BOX" "$VIEW_BOX"; do
    [ "$(differ lorentz-selected lorentz-again-selected "$box")" -eq 0 ] ||
        fail "\"siła lorentza\" does not land where \"SIŁA LORENTZA\" did (box $box)"
done
echo "search ok"
