#!/usr/bin/env bash
# Wzornik.exe under Wine: the results list's highlighted row reads, its text against the
# background actually drawn at 4.5:1 at least (WCAG 2), as measured in screenshots of the
# running program before and after Down moves the highlight onto the first row.
#   search_contrast.sh PROGRAM HOST_BUILD (PROGRAM starts Wzornik.exe under Wine; run.sh makes it)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
start_x
start_program
park
xdotool windowfocus --sync "$WID"
key ctrl+f
wait_until 30 "the search panel" panel_shown
type_text sila
# The results list is a window of its own, named as the program.
wait_until 30 "the results list" other_window Wzornik
read -r px py pw ph <<<"$(xdotool getwindowgeometry --shell "$OTHER" |
    awk -F= '{ v[$1] = $2 } END { print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }')"
box="$((px - WX)) $((py - WY)) $pw $ph"

# The results list still: not one pixel of it changing (it has no caret).
settle listed "$box" 0
key Down
wait_until 30 "the highlight to move" box_changed listed "$box"
settle chosen "$box" 0
for name in listed chosen; do convert "$SHOTS/$name.png" -alpha off -depth 8 "$SHOTS/$name.ppm"; done
measured="$(python3 "$(dirname "${BASH_SOURCE[0]}")/row_contrast.py" "$SHOTS/listed.ppm" "$SHOTS/chosen.ppm" \
    "$px" "$py" "$pw" "$ph")" || fail "$measured"
log "the highlighted row: $measured"
awk -v c="${measured##* }" 'BEGIN { exit !(c >= 4.5) }' ||
    fail "the highlighted row's text contrasts with its background at ${measured##* }:1, less than 4.5:1"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended"
echo "wine search contrast ok"
