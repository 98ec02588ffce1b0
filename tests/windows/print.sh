#!/usr/bin/env bash
# Printing from Wzornik.exe under Wine goes through the Windows print system: Wine's printer
# driver hands the job to a private cups-pdf queue. Wine's PostScript keeps no text that can be
# read back, so the page is judged by its ink: the sheet's text and pictures on white paper.
# First the Print button, to the default printer; then Ctrl+Shift+P, through the system's own
# print dialog, fitted to the page's width as the context menu's choice starts; then
# Ctrl+Shift+S, the sheet saved as a PDF file through the system's file dialog.
#   print.sh PROGRAM HOST_BUILD (PROGRAM starts Wzornik.exe under Wine; run.sh makes it)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
start_cups
start_x
start_program
park

read -r x y <<<"$(centre "$BUTTON_DRUKUJ_BOX")"
click "$x" "$y"
park
pdf="$(wait_pdf 0)"
cp "$pdf" "$SHOTS/plain.pdf"
pdfinfo "$pdf" >"$E2E_DIR/pdfinfo.txt" || fail "cups-pdf wrote no readable PDF"
grep -q '^Creator: *Wine PostScript Driver' "$E2E_DIR/pdfinfo.txt" ||
    fail "the job did not come through Wine's printer driver: $(grep Creator "$E2E_DIR/pdfinfo.txt")"
pages="$(sed -n 's/^Pages: *//p' "$E2E_DIR/pdfinfo.txt")"
[ "${pages:-0}" -ge 1 ] || fail "the PDF has no pages"
# Dark pixels of page 1 of a PDF at 50 dpi.
ink_of() {
    rm -f "$SHOTS"/page*.png
    pdftoppm -r 50 -f 1 -l 1 -png "$1" "$SHOTS/page"
    convert "$(ls "$SHOTS"/page*.png | head -n 1)" -colorspace gray -threshold 50% -negate \
        -format '%[fx:round(mean*w*h)]' info:
}
ink="$(ink_of "$pdf")"
# At 50 dpi a blank page has none and the sheet's title alone about a hundred; the whole first
# sheet, headings and formulas down to its last one, gives about 1,800.
[ "$ink" -ge 1000 ] || fail "the printed page is nearly blank ($ink dark pixels)"

# Ctrl+Shift+P: the system's print dialog, a window of the program's besides the main one.
other_dialog() {
    OTHER="$(xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$WID" | while read -r w; do
        name="$(xdotool getwindowname "$w" 2>/dev/null)"
        case "$name" in *Print* | *Drukuj*) echo "$w" ;; esac
    done | head -n 1 || true)"
    [ -n "$OTHER" ]
}
dialog_gone() { ! xdotool getwindowname "$OTHER" >/dev/null 2>&1 || ! xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$OTHER"; }
xdotool windowfocus --sync "$WID"
key ctrl+shift+p
wait_until 60 "the system's print dialog" other_dialog
log "print dialog: $(xdotool getwindowname "$OTHER")"
sleep 1
xdotool windowfocus --sync "$OTHER" 2>/dev/null || true
shot print-dialog
key Return
wait_until 30 "the print dialog to close" dialog_gone
fitted="$(wait_pdf 1)"
cp "$fitted" "$SHOTS/fitted.pdf"
fitted_ink="$(ink_of "$fitted")"
# Fitted to the width, the sheet's small text comes out well over twice as large: the first page
# holds less of the sheet, but in much more ink.
[ "$fitted_ink" -ge $((ink * 3 / 2)) ] ||
    fail "the page printed through the dialog is not the sheet fitted to the width ($fitted_ink dark pixels against $ink)"
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the program ended after the print dialog"

# Ctrl+Shift+S: "Zapisz jako PDF…" through the system's file dialog, which opens in the user's
# Documents; a name typed there is saved in that folder. Qt writes this PDF itself, text and all,
# so the text can be read back.
save_dialog() {
    OTHER="$(xdotool search --onlyvisible --name '^Zapisz jako PDF$' 2>/dev/null | grep -vx "$WID" | head -n 1 || true)"
    [ -n "$OTHER" ]
}
saved_file() {
    saved="$(find -L "$WINEPREFIX/drive_c/users" -name zapisany-arkusz.pdf -size +0 2>/dev/null | head -n 1)"
    [ -n "$saved" ] && pdf_complete "$saved"
}
xdotool windowfocus --sync "$WID"
key ctrl+shift+s
wait_until 60 "the file dialog named Zapisz jako PDF" save_dialog
sleep 1
xdotool windowfocus --sync "$OTHER" 2>/dev/null || true
# The name box has the keyboard; its suggested name is replaced.
key End shift+Home
type_text zapisany-arkusz
shot save-dialog
key Return
wait_until 60 "the PDF saved in Documents" saved_file
case "$saved" in */Documents/*) ;; *) fail "the PDF was saved in $saved, not in Documents" ;; esac
sleep 1
pdftotext "$saved" "$E2E_DIR/saved.txt" || fail "the saved PDF cannot be read"
for word in Elektrostatyka "Prawo Coulomba"; do
    grep -q "$word" "$E2E_DIR/saved.txt" || fail "the saved PDF lacks \"$word\""
done
echo "wine print ok ($ink dark pixels on page 1 of $pages; $fitted_ink fitted through the dialog; saved as PDF)"
