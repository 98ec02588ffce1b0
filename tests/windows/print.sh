#!/usr/bin/env bash
# Printing from Wzornik.exe under Wine goes through the Windows print system: Wine's printer
# driver hands the job to a private cups-pdf queue. Wine's PostScript keeps no text that can be
# read back, so the page is judged by its ink: the sheet's text and pictures on white paper.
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
pdfinfo "$pdf" >"$E2E_DIR/pdfinfo.txt" || fail "cups-pdf wrote no readable PDF"
grep -q '^Creator: *Wine PostScript Driver' "$E2E_DIR/pdfinfo.txt" ||
    fail "the job did not come through Wine's printer driver: $(grep Creator "$E2E_DIR/pdfinfo.txt")"
pages="$(sed -n 's/^Pages: *//p' "$E2E_DIR/pdfinfo.txt")"
[ "${pages:-0}" -ge 1 ] || fail "the PDF has no pages"
pdftoppm -r 50 -f 1 -l 1 -png "$pdf" "$SHOTS/page"
page="$(ls "$SHOTS"/page*.png | head -n 1)"
ink="$(convert "$page" -colorspace gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:)"
# At 50 dpi a blank page has none and the sheet's title alone about a hundred; the whole first
# sheet, headings and formulas down to its last one, gives about 1,800.
[ "$ink" -ge 1000 ] || fail "the printed page is nearly blank ($ink dark pixels)"
echo "wine print ok ($ink dark pixels on page 1 of $pages)"
