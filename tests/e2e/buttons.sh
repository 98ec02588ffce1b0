#!/usr/bin/env bash
# The image buttons and their keys: Close ends the program with status 0, Help shows the about
# sheet, Search shows and hides the search panel; the buttons light up under the pointer.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x

# Button boxes, in window coordinates.
SEARCH="$BUTTON_SZUKAJ_BOX" PRINT="$BUTTON_DRUKUJ_BOX" HELP="$BUTTON_POMOC_BOX" CLOSE="$BUTTON_ZAMKNIJ_BOX"
press_on() { read -r px py <<<"$(centre "$1")"; click "$px" "$py"; }
# Red text (the about sheet's title and version) appears on no topic sheet.
red_in_sheet() { count "$1" "$SHEET_BOX" 'r>0.4 && g<0.2 && b<0.2'; }
panel_grey() { count "$1" "$PANEL_BOX" 'abs(r-0.58)<0.01 && abs(g-0.58)<0.01 && abs(b-0.58)<0.01'; }

# Every way to close ends the program at once with status 0.
for how in button Escape ctrl+q; do
    start_program
    if [ "$how" = button ]; then
        press_on "$CLOSE"
    else
        xdotool windowfocus --sync "$WID"
        key "$how"
    fi
    park
    wait_exit
    [ "$EXIT_STATUS" = 0 ] || fail "closing by $how: exit status $EXIT_STATUS"
done

# Help and F1 show the about sheet under its own title, the same either way.
for how in button F1; do
    start_program
    park
    settle "start-$how"
    if [ "$how" = button ]; then
        press_on "$HELP"
    else
        xdotool windowfocus --sync "$WID"
        key F1
    fi
    park
    wait_changed "start-$how" "$TITLE_BOX" "the about sheet's title ($how)" "about-$how"
    [ "$(red_in_sheet "start-$how")" -lt 5 ] || fail "the first sheet already has red text"
    [ "$(red_in_sheet "about-$how")" -ge 20 ] || fail "no about sheet in the view after $how"
    [ "$how" = button ] || [ "$(differ about-button "about-$how" "0 0 $WINDOW_W $WINDOW_H")" -le 40 ] ||
        fail "F1 shows another window than the Help button"
    kill "$PROGRAM_PID"
    wait_exit
done

start_program
park
settle start
# Each button lights up under the pointer and goes back when it leaves.
for button in "$SEARCH" "$PRINT" "$HELP" "$CLOSE"; do
    read -r px py <<<"$(centre "$button")"
    xdotool mousemove "$((WX + px))" "$((WY + py))"
    wait_changed start "$button" "button at ($button) to light up" hover
    park
    wait_changed hover "$button" "button at ($button) to go dark again" left
    [ "$(differ start left "$button")" -eq 0 ] || fail "button at ($button) does not return to its look"
done

# Search shows the panel, and the clicked button keeps its normal look under the pointer;
# a second click hides the panel and gives the view back its full height.
press_on "$SEARCH"
wait_changed start "$PANEL_BOX" "the search panel" panel
[ "$(panel_grey panel)" -ge 5000 ] || fail "the search panel is not shown"
[ "$(differ start panel "$SEARCH")" -eq 0 ] || fail "the Search button stays lit after its click"
pause_clicks
press_on "$SEARCH"
wait_changed panel "$PANEL_BOX" "the panel to hide" hidden
[ "$(differ start hidden "$SHEET_BOX")" -eq 0 ] || fail "the view is not as before the panel was shown"

# Ctrl+F does what the Search button does.
xdotool windowfocus --sync "$WID"
key ctrl+f
wait_changed hidden "$PANEL_BOX" "the search panel by Ctrl+F" panel-key
[ "$(panel_grey panel-key)" -ge 5000 ] || fail "Ctrl+F does not show the search panel"
key ctrl+f
wait_changed panel-key "$PANEL_BOX" "the panel to hide by Ctrl+F" hidden
[ "$(differ start hidden "$SHEET_BOX")" -eq 0 ] || fail "Ctrl+F leaves the view shortened"

# Pressed on Help and released on Close: neither acts. Then Search still works and shows that
# the program lives on with the first sheet.
read -r hx hy <<<"$(centre "$HELP")"
read -r cx cy <<<"$(centre "$CLOSE")"
xdotool mousemove "$((WX + hx))" "$((WY + hy))" mousedown 1
xdotool mousemove "$((WX + cx))" "$((WY + cy))" mouseup 1
park
pause_clicks
press_on "$SEARCH"
wait_changed hidden "$PANEL_BOX" "the search panel after the moved press" panel2
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "a press moved from Help to Close closed the program"
[ "$(differ start panel2 "$TITLE_BOX")" -eq 0 ] || fail "a press moved from Help to Close changed the sheet"
echo "buttons ok"
