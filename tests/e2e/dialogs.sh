#!/usr/bin/env bash
# At 200 %, by the pixels of a screenshot: the sheet's scroll bar is as wide as the topic
# list's. Read over AT-SPI: the print dialog ("Drukuj…", Ctrl+Shift+P) and the file dialog
# ("Zapisz jako PDF…", Ctrl+Shift+S) speak Polish in the C locale (Qt's English), their buttons
# reading "Drukuj"/"Anuluj" and "Zapisz"/"Anuluj".
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# No print server: the dialog needs none, and the machine's stays out of the test.
export CUPS_SERVER="$E2E_DIR/no-cups.sock"
start_x
start_accessibility_bus
TITLE_BOX="$(scale_box 2 "$TITLE_BOX")"
start_program "$WZORNIK" --scale 200
park
settle zoomed
list_bar="$(scroll_bar_width zoomed "$(scale_box 2 "$LIST_BOX")")"
sheet_bar="$(scroll_bar_width zoomed "$(scale_box 2 "$SHEET_BOX")")"
[ "$list_bar" -ge 20 ] || fail "at 200 % the topic list's scroll bar is $list_bar pixels wide"
[ "$sheet_bar" -eq "$list_bar" ] ||
    fail "at 200 % the sheet's scroll bar is $sheet_bar pixels wide, the topic list's $list_bar"
log "at 200 % both scroll bars are $list_bar pixels wide, frames included"

# open_dialog KEYS TITLE BUTTON...: the dialog that KEYS open, named TITLE, has each BUTTON;
# Esc closes it again.
open_dialog() {
    local keys="$1" title="$2"
    shift 2
    xdotool windowfocus --sync "$WID"
    key "$keys"
    wait_dialog "$title"
    atspi buttons "$title" "$@"
    key Escape
    wait_until 30 "the window $title to close" dialog_gone "$title"
}
click 600 60 # the title bar: the window has the focus
park
open_dialog ctrl+shift+p Drukuj Drukuj Anuluj
open_dialog ctrl+shift+s "Zapisz jako PDF" Zapisz Anuluj
kill -0 "$PROGRAM_PID" || fail "the program ended"
xdotool windowfocus --sync "$WID"
key ctrl+q
wait_exit
[ "$EXIT_STATUS" -eq 0 ] || fail "the program ended with status $EXIT_STATUS"
log "PASS"
