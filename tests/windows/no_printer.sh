#!/usr/bin/env bash
# Without any printer (no print server at all), the Print button of Wzornik.exe under Wine says
# so in a box that offers the sheet as a PDF file instead; its default button leads through the
# system's file dialog, which opens in Documents, to the file with the sheet's text; and
# "Drukuj…" offers the PDF in the same box.
#   no_printer.sh PROGRAM HOST_BUILD (PROGRAM starts Wzornik.exe under Wine; run.sh makes it)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
# No print server: the private one is not started, and none of the machine's is reachable.
export CUPS_SERVER="$E2E_DIR/no-cups.sock"
start_x
start_program
park

# A window of the program's besides the main one, named as the pattern says.
other_named() {
    OTHER="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$WID" | head -n 1 || true)"
    [ -n "$OTHER" ]
}
read -r x y <<<"$(centre "$BUTTON_DRUKUJ_BOX")"
click "$x" "$y"
park
wait_until 60 "the box that offers a PDF" other_named '^Wzornik$'
sleep 1
shot no-printer-box
xdotool windowfocus --sync "$OTHER" 2>/dev/null || true
key Return # its default button, "Zapisz jako PDF…"
wait_until 60 "the file dialog named Zapisz jako PDF" other_named '^Zapisz jako PDF$'
sleep 1
xdotool windowfocus --sync "$OTHER" 2>/dev/null || true
key End shift+Home
type_text bez-drukarki
shot save-dialog
key Return
saved_file() {
    saved="$(find -L "$WINEPREFIX/drive_c/users" -name bez-drukarki.pdf -size +0 2>/dev/null | head -n 1)"
    [ -n "$saved" ] && pdf_complete "$saved"
}
wait_until 60 "the PDF saved in Documents" saved_file
sleep 1
pdftotext "$saved" "$E2E_DIR/saved.txt" || fail "the saved PDF cannot be read"
for word in Elektrostatyka "Prawo Coulomba"; do
    grep -q "$word" "$E2E_DIR/saved.txt" || fail "the saved PDF lacks \"$word\""
done
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended after the PDF was saved"

# "Drukuj…" (Ctrl+Shift+P) offers the PDF too, where the system's print dialog would show
# nothing at all: its box's default button opens the file dialog, which Esc closes.
xdotool windowfocus --sync "$WID" 2>/dev/null || true
key ctrl+shift+p
wait_until 60 "the box that offers a PDF after Drukuj…" other_named '^Wzornik$'
sleep 1
shot no-printer-dialog-box
xdotool windowfocus --sync "$OTHER" 2>/dev/null || true
key Return
wait_until 60 "the file dialog after Drukuj…" other_named '^Zapisz jako PDF$'
sleep 1
xdotool windowfocus --sync "$OTHER" 2>/dev/null || true
key Escape
wait_until 60 "the file dialog to close" dialog_gone "Zapisz jako PDF"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended after Drukuj… without a printer"
echo "wine without a printer ok"
