#!/usr/bin/env bash
# The book's printed pages: `--pdf` with no display, the whole book and one topic, its refusals;
# then "Drukuj wszystkie tematy…" through the print dialog to the private cups-pdf queue, and a
# sheet through "Drukuj…" to a queue whose paper has 20 mm hardware margins. Each PDF is read as
# a reader would: every page's text and pictures at least 15 mm inside the paper (20 mm on the
# margined queue), every page numbered, no page of a topic ending with a heading, and the whole
# book's contents listing all 17 topics in order with the pages they start on.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
CHECK="$E2E_SOURCE_DIR/tests/e2e/book_check.py"
CATALOGUE="$E2E_SOURCE_DIR/content/sheets/catalogue.txt"
BOOK_TITLE="Wzornik – zbiór wzorów fizycznych"

# --- wzornik --pdf, with no display at all ------------------------------------------------------
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$WZORNIK" "$@"; }
book="$E2E_DIR/zbior.pdf"
nodisplay --pdf "$book" >"$E2E_DIR/pdf.log" 2>&1 || fail "--pdf ended with status $?: $(cat "$E2E_DIR/pdf.log")"
pdf_complete "$book" || fail "--pdf wrote no readable PDF"
pdfinfo "$book" >"$E2E_DIR/book-info.txt"
grep -qx "Title: *$BOOK_TITLE" "$E2E_DIR/book-info.txt" || fail "the book's PDF title: $(grep Title "$E2E_DIR/book-info.txt")"
python3 "$CHECK" "$book" 15 "$CATALOGUE" || fail "the whole book from --pdf"
# Selectable text, in the sheets' own fonts.
pdftotext "$book" "$E2E_DIR/book.txt"
grep -q "Prawo Coulomba" "$E2E_DIR/book.txt" || fail "the book's text cannot be read out"
pdffonts "$book" >"$E2E_DIR/book-fonts.txt"
grep -q "LiberationSans" "$E2E_DIR/book-fonts.txt" || fail "the book is not in the sheets' font: $(cat "$E2E_DIR/book-fonts.txt")"

one="$E2E_DIR/optyka.pdf"
nodisplay --pdf "$one" --sheet Optyka 2>>"$E2E_DIR/pdf.log" || fail "--sheet Optyka ended with status $?"
python3 "$CHECK" "$one" 15 || fail "one topic from --pdf --sheet"
pdfinfo "$one" >"$E2E_DIR/one-info.txt"
grep -qx "Title: *Optyka" "$E2E_DIR/one-info.txt" || fail "the topic's PDF is not titled Optyka"
pdftotext "$one" "$E2E_DIR/one.txt"
! grep -q "Spis treści" "$E2E_DIR/one.txt" || fail "one topic has the book's contents"

status=0
nodisplay --pdf "$E2E_DIR/nic.pdf" --sheet Alchemia 2>"$E2E_DIR/unknown.txt" || status=$?
[ "$status" -eq 2 ] || fail "an unknown topic ended with status $status, not 2"
grep -q Alchemia "$E2E_DIR/unknown.txt" && grep -q "Termodynamika" "$E2E_DIR/unknown.txt" ||
    fail "an unknown topic is not told with the names: $(cat "$E2E_DIR/unknown.txt")"
[ ! -e "$E2E_DIR/nic.pdf" ] || fail "an unknown topic left a file"

# A file whose folder is a plain file: status 1, the file named, nothing left behind.
: >"$E2E_DIR/plik"
status=0
nodisplay --pdf "$E2E_DIR/plik/zbior.pdf" 2>"$E2E_DIR/unwritable.txt" || status=$?
[ "$status" -eq 1 ] || fail "an unwritable file ended with status $status, not 1"
grep -q "$E2E_DIR/plik/zbior.pdf" "$E2E_DIR/unwritable.txt" ||
    fail "the message does not name the file: $(cat "$E2E_DIR/unwritable.txt")"
# The same over an existing folder: it stays, with nothing new beside it.
mkdir "$E2E_DIR/folder"
: >"$E2E_DIR/folder.txt"
before="$(ls -A "$E2E_DIR" | sort)"
status=0
nodisplay --pdf "$E2E_DIR/folder" 2>"$E2E_DIR/folder.txt" || status=$?
[ "$status" -eq 1 ] || fail "a folder as the file ended with status $status, not 1"
[ -d "$E2E_DIR/folder" ] && [ -z "$(ls -A "$E2E_DIR/folder")" ] || fail "the folder was touched"
[ "$(ls -A "$E2E_DIR" | sort)" = "$before" ] || fail "a failed --pdf left a file: $(ls -A "$E2E_DIR")"

# --- "Drukuj wszystkie tematy…" to the cups-pdf queue ------------------------------------------
start_cups
start_x
start_program
park

# menu_command N: the N-th command of the window's context menu, opened over the picture.
menu_command() {
    click 100 60 3
    sleep 0.5
    for _ in $(seq "$1"); do key Down; done
    key Return
}
last_job() { tail -n 1 "$E2E_DIR/cups/log/page_log" | cut -d' ' -f2-; }

before="$(pdfs | wc -l)"
# Pomoc, Drukuj, Szukaj, Drukuj…, Podgląd wydruku…, Zapisz jako PDF…, Drukuj wszystkie tematy…
menu_command 7
wait_dialog Drukuj
shot book-print-dialog
key Return
printed="$(wait_pdf "$before")"
python3 "$CHECK" "$printed" 15 "$CATALOGUE" lossy || fail "the whole book through cups-pdf ($printed)"
case "$(basename "$printed")" in
*Wzornik*) ;;
*) fail "cups-pdf named the book's file $(basename "$printed"), not after its title" ;;
esac

# --- "Drukuj…" to a queue with 20 mm hardware margins -------------------------------------------
add_margins_queue
before="$(pdfs | wc -l)"
xdotool windowfocus --sync "$WID"
key ctrl+shift+p
wait_dialog Drukuj
key Return
margined="$(wait_pdf "$before")"
python3 "$CHECK" "$margined" 20 || fail "a sheet on the queue with 20 mm margins ($margined)"
case "$(basename "$margined")" in
*Elektrostatyka*) ;;
*) fail "cups-pdf named the sheet's file $(basename "$margined"), not after its title" ;;
esac
kill -0 "$PROGRAM_PID" || fail "the program ended"
echo "book ok: $(pdfinfo "$book" | sed -n 's/^Pages: *//p') pages from --pdf, $(pdfinfo "$printed" | sed -n 's/^Pages: *//p') through cups-pdf"
