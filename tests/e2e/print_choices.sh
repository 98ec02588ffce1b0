#!/usr/bin/env bash
# The printing choices beside the Print button: the print dialog, fitted to the page's width by
# default, to the private cups-pdf queue; "Zapisz jako PDF…" through its file dialog, driven by
# keys; a printer whose paper has hardware margins gets the text inside them; and with CUPS
# stopped the error box offers the PDF instead.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_cups
CUPSD_PID="${E2E_PIDS[-1]}"
start_x
start_program
park

# The words of a PDF's first page, one a line: "xMin yMin xMax yMax word", in points.
words() {
    pdftotext -bbox -f 1 -l 1 "$1" - |
        sed -n 's/.*<word xMin="\([0-9.]*\)" yMin="\([0-9.]*\)" xMax="\([0-9.]*\)" yMax="\([0-9.]*\)">\(.*\)<\/word>.*/\1 \2 \3 \4 \5/p'
}
# height PDF WORD: the height of WORD's tallest box on page 1 (the sheet's title, not the page's
# header where the page has one).
height() { words "$1" | awk -v w="$2" '$5 == w && $4 - $2 > h { h = $4 - $2 } END { if (h) print h }'; }
# The box all words of page 1 lie in: "left top right bottom".
inked() { words "$1" | awk 'NR == 1 { l = $1; t = $2; r = $3; b = $4 }
    { if ($1 < l) l = $1; if ($2 < t) t = $2; if ($3 > r) r = $3; if ($4 > b) b = $4 }
    END { print l, t, r, b }'; }
# at_least A B: A >= B, as decimals.
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }


# save_in_dialog PATH: in "Zapisz jako PDF", the file name typed over the one suggested.
save_in_dialog() {
    wait_dialog "Zapisz jako PDF"
    key ctrl+a
    type_text "$1"
    key Return
    wait_until 30 "the file dialog to close" dialog_gone "Zapisz jako PDF"
}

pdf_has() {
    local pdf="$1" text
    text="$E2E_DIR/$(basename "$1").txt"
    shift
    pdftotext -layout "$pdf" "$text"
    for word in "$@"; do
        grep -q -- "$word" "$text" || fail "$pdf lacks \"$word\""
    done
}

# --- Ctrl+P, for comparison: the sheet's own lines --------------------------------------------
before="$(pdfs | wc -l)"
xdotool windowfocus --sync "$WID"
key ctrl+p
plain="$(wait_pdf "$before")"
plain_height="$(height "$plain" Elektrostatyka)"
[ -n "$plain_height" ] || fail "the Ctrl+P print has no title"

# --- Ctrl+Shift+P: the dialog, printed as it opens, to the default queue ----------------------
before="$(pdfs | wc -l)"
xdotool windowfocus --sync "$WID"
key ctrl+shift+p
wait_dialog Drukuj
shot print-dialog
key Return
fitted="$(wait_pdf "$before")"
pdf_has "$fitted" Elektrostatyka "Energia kondensatora"
fitted_height="$(height "$fitted" Elektrostatyka)"
# Fitted to the width, the sheet's line (the view's 284 pixels less its frame, scroll bar and
# margins, some 200 pt at 96 dpi) fills the A4 width (595.3 pt) between 20 mm (56.7 pt) margins,
# 481.9 pt: everything about 2.4 times as large as Ctrl+P prints it, starting at the left margin
# and never in the right one.
ratio="$(awk -v f="$fitted_height" -v p="$plain_height" 'BEGIN { print f / p }')"
if ! { at_least "$ratio" 2.1 && at_least 2.7 "$ratio"; }; then
    fail "the fitted title is $fitted_height pt high, the plain one $plain_height pt: $ratio times"
fi
read -r left top right bottom <<<"$(inked "$fitted")"
if ! { at_least "$left" 56 && at_least 62 "$left"; }; then
    fail "the fitted text starts at $left pt, not at the 20 mm margin"
fi
at_least "$top" 56 || fail "the fitted text starts $top pt from the top, inside the 20 mm margin"
at_least 539 "$right" || fail "the fitted text reaches $right pt, into the right margin"

# --- Ctrl+Shift+S: "Zapisz jako PDF…" ----------------------------------------------------------
saved="$E2E_DIR/zapisany.pdf"
xdotool windowfocus --sync "$WID"
key ctrl+shift+s
save_in_dialog "$saved"
wait_until 30 "the saved PDF" pdf_complete "$saved"
pdf_has "$saved" Elektrostatyka "Energia kondensatora"

# --- A printer with hardware margins: the text stays inside them -------------------------------
add_margins_queue
before="$(pdfs | wc -l)"
xdotool windowfocus --sync "$WID"
key ctrl+p
margined="$(wait_pdf "$before")"
pdf_has "$margined" Elektrostatyka
read -r left top right bottom <<<"$(inked "$margined")"
margined_box="$left $top $right $bottom"
at_least "$left" 56.5 || fail "the text starts $left pt from the paper's left edge, in the 57 pt margin"
at_least "$top" 56.5 || fail "the text starts $top pt from the paper's top, in the 57 pt margin"
at_least 538.5 "$right" || fail "the text reaches $right pt, into the right margin"
at_least 785.5 "$bottom" || fail "the text reaches $bottom pt, into the bottom margin"
# And it uses the printable area from its corner.
at_least 62 "$left" || fail "the text starts at $left pt, well inside the printable area"

# --- CUPS stopped: the error box offers the PDF -----------------------------------------------
kill "$CUPSD_PID"
wait "$CUPSD_PID" 2>/dev/null || true
forget_pid "$CUPSD_PID"
offered="$E2E_DIR/zamiast.pdf"
xdotool windowfocus --sync "$WID"
key ctrl+p
wait_dialog Wzornik
shot no-printer
key Return # its default button, "Zapisz jako PDF…"
save_in_dialog "$offered"
wait_until 30 "the PDF saved instead" pdf_complete "$offered"
pdf_has "$offered" Elektrostatyka
kill -0 "$PROGRAM_PID" || fail "the program ended"
echo "print choices ok: fitted $ratio times; text box with hardware margins $margined_box pt"
