#!/usr/bin/env bash
# Printing: the Print button sends the whole sheet shown to the default printer, here a private
# cups-pdf queue, without asking anything; after a search it prints the sheet found.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_cups
start_x
start_program
park

# print_and_check HOW WORD...: prints with the button or Ctrl+P and checks that the PDF holds
# each WORD, and prints the PDF's text file.
print_and_check() {
    local how="$1" before pdf text
    shift
    before="$(pdfs | wc -l)"
    if [ "$how" = button ]; then
        click 203 31
        park
    else
        xdotool windowfocus --sync "$WID"
        key ctrl+p
    fi
    pdf="$(wait_pdf "$before")"
    pdfinfo "$pdf" >"$E2E_DIR/pdfinfo.txt" || fail "cups-pdf wrote no readable PDF"
    pages="$(sed -n 's/^Pages: *//p' "$E2E_DIR/pdfinfo.txt")"
    [ "${pages:-0}" -ge 1 ] || fail "the PDF has no pages"
    text="$E2E_DIR/print-$before.txt"
    pdftotext -layout "$pdf" "$text"
    for word in "$@"; do
        grep -q -- "$word" "$text" || fail "printing by $how: the PDF lacks \"$word\""
    done
    echo "$text"
}

# The first sheet, whole: its title and a heading far below what the view shows come out on paper.
first="$(print_and_check button Elektrostatyka "Energia kondensatora")"

# The printed job carries an empty name.
job_name="$(tail -n 1 "$E2E_DIR/cups/log/page_log" | cut -d' ' -f2-)"
case "$job_name" in
"" | "-" | "(stdin)" | untitled | "Untitled Document") ;;
*) fail "the print job is named \"$job_name\", expected no name" ;;
esac

# After a search for "mikro" the prefix sheet is shown, and Ctrl+P prints it whole.
click 173 31 # Search
wait_until 30 "the search panel" panel_shown
click 330 232 # the query box
type_text mikro
shot before-search
click 428 230 # the panel's search button
park
wait_changed before-search "$TITLE_BOX" "the search to show its sheet"
found="$(print_and_check ctrl+p Przedrostki mikro)"
! grep -q Elektrostatyka "$found" || fail "the print after the search still holds the first sheet"
cmp -s "$first" "$found" && fail "both prints are the same"
echo "print ok"
