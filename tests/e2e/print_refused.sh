#!/usr/bin/env bash
# A print queue that takes no jobs (cupsreject): Ctrl+P shows the refusal naming the queue, in
# the box a missing printer gets, which offers the PDF; nothing reaches the queue. A queue that
# takes jobs but refuses this user's: the job's refusal is shown the same way. Accepting again,
# Ctrl+P prints with no box.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_cups
start_x
start_accessibility_bus
start_program
park


cupsreject wzornik-pdf
lpstat -a wzornik-pdf | grep -q 'not accepting' || fail "the queue still accepts jobs"
before="$(pdfs | wc -l)"
xdotool windowfocus --sync "$WID"
key ctrl+p
wait_dialog Wzornik
shot refused
message="$(message_box_text)" || fail "reading the box: $message"
log "the box says: $message"
grep -qF "Drukarka „wzornik-pdf” nie przyjmuje zadań." <<<"$message" ||
    fail "the box does not tell the refusal: $message"
grep -qF "Zapisz jako PDF…" <<<"$message" || fail "the box offers no PDF: $message"
key Escape
wait_until 10 "the box to close" dialog_gone Wzornik
sleep 2
[ "$(pdfs | wc -l)" -eq "$before" ] || fail "a job reached the refusing queue"
grep -q 'not-accepting' "$E2E_DIR/cups/log/error_log" 2>/dev/null &&
    log "(cupsd logged a refused job)"

# --- a queue that takes jobs, but not this user's: the job itself is refused ------------------
cupsaccept wzornik-pdf
lpadmin -p wzornik-pdf -u "deny:$(id -un)"
xdotool windowfocus --sync "$WID"
key ctrl+p
wait_dialog Wzornik
shot job-refused
message="$(message_box_text)" || fail "reading the box: $message"
log "the box says: $message"
grep -qF "Drukarka „wzornik-pdf” odrzuciła zadanie: " <<<"$message" ||
    fail "the box does not tell the refused job: $message"
key Escape
wait_until 10 "the box to close" dialog_gone Wzornik
[ "$(pdfs | wc -l)" -eq "$before" ] || fail "a refused job was printed"

# --- accepting again: Ctrl+P prints, and no box comes -----------------------------------------
lpadmin -p wzornik-pdf -u allow:all
xdotool windowfocus --sync "$WID"
key ctrl+p
printed="$(wait_pdf "$before")"
pdftotext "$printed" - | grep -q Elektrostatyka || fail "the print lacks the sheet"
sleep 1
dialog_gone Wzornik || fail "a box came after a job that was printed"
kill -0 "$PROGRAM_PID" || fail "the program ended"
echo "refused print ok"
