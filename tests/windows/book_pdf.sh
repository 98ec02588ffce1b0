#!/usr/bin/env bash
# Wzornik.exe --pdf FILE writes the same book as the Linux program: the title page, the contents
# and the seventeen topics in order, in the book's own fonts and under the book's title; --sheet
# writes one topic, and an unknown one is refused with status 2.
#   book_pdf.sh PROGRAM HOST_BUILD (WINEPREFIX: a fresh prefix of this test's own)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
CHECK="$E2E_SOURCE_DIR/tests/e2e/book_check.py"
CATALOGUE="$E2E_SOURCE_DIR/content/sheets/catalogue.txt"
# Qt's offscreen platform has no fonts on Windows, so the book is drawn on the Windows platform,
# which needs an X server under Wine.
start_x

# windows_path PATH: the Unix path as the Windows program sees it, on Wine's drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

book="$E2E_DIR/zbior.pdf"
"$WZORNIK" --pdf "$(windows_path "$book")" >"$E2E_DIR/pdf.log" 2>&1 ||
    fail "--pdf ended with status $?: $(cat "$E2E_DIR/pdf.log")"
pdf_complete "$book" || fail "--pdf wrote no readable PDF"
pdfinfo "$book" | grep -qx "Title: *Wzornik – zbiór wzorów fizycznych" ||
    fail "the book's PDF title: $(pdfinfo "$book" | grep Title)"
python3 "$CHECK" "$book" 15 "$CATALOGUE" || fail "the whole book from Wzornik.exe --pdf"
pdftotext "$book" "$E2E_DIR/book.txt"
grep -q "Prawo Coulomba" "$E2E_DIR/book.txt" || fail "the book's text cannot be read out"
pdffonts "$book" | grep -q "LiberationSans\|Arial" || fail "the book's fonts: $(pdffonts "$book")"

one="$E2E_DIR/optyka.pdf"
"$WZORNIK" --pdf "$(windows_path "$one")" --sheet Optyka >>"$E2E_DIR/pdf.log" 2>&1 ||
    fail "--sheet Optyka ended with status $?"
python3 "$CHECK" "$one" 15 || fail "one topic from Wzornik.exe --pdf --sheet"

status=0
"$WZORNIK" --pdf "$(windows_path "$E2E_DIR/nic.pdf")" --sheet Alchemia >"$E2E_DIR/unknown.txt" 2>&1 ||
    status=$?
[ "$status" -eq 2 ] || fail "an unknown topic ended with status $status, not 2"
[ ! -e "$E2E_DIR/nic.pdf" ] || fail "an unknown topic left a file"
log "Wzornik.exe --pdf writes the book"
