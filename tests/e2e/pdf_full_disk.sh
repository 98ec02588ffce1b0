#!/usr/bin/env bash
# "Zapisz jako PDF…" over an existing PDF on a full file system (a small tmpfs of the test's
# own): the error box names the file and the reason, the old file stays byte for byte, and no
# temporary file is left beside it. Then, with room again, the same save replaces the file.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ "$(id -u)" -eq 0 ] || skip "mounting a tmpfs needs root"
start_cups
start_x
start_accessibility_bus

FULL="$E2E_DIR/pelny"
mkdir -p "$FULL"
mount -t tmpfs -o size=2m,mode=0755 tmpfs "$FULL" || skip "no tmpfs can be mounted here"
unmount_full() { umount "$FULL"; }
at_exit unmount_full

# The old file: a real PDF, kept beside for the comparison.
target="$FULL/stary.pdf"
cp "$E2E_SOURCE_DIR/tests/e2e/lib.sh" "$E2E_DIR/old-content"
printf '%%PDF-1.4\n%% the old file\n' | cat - "$E2E_DIR/old-content" >"$target"
cp "$target" "$E2E_DIR/stary-kopia.pdf"
# Every byte left taken.
dd if=/dev/zero of="$FULL/wypelnienie" bs=4k 2>/dev/null || true
[ "$(df --output=avail -B1 "$FULL" | tail -n 1)" -lt 8192 ] || fail "the tmpfs is not full"

start_program
park


# save_over PATH: "Zapisz jako PDF…" onto an existing file, its replacement confirmed.
save_over() {
    xdotool windowfocus --sync "$WID"
    key ctrl+shift+s
    wait_dialog "Zapisz jako PDF"
    key ctrl+a
    type_text "$1"
    key Return
    # The file dialog asks before it replaces a file; its default answer is no, and its yes
    # is Polish, "&Tak".
    sleep 1
    key alt+t
    wait_until 30 "the file dialog to close" dialog_gone "Zapisz jako PDF"
}

# --- full: the error box, the old file kept ---------------------------------------------------
save_over "$target"
wait_dialog Wzornik
shot full-disk-error
message="$(message_box_text)" || fail "reading the box: $message"
log "the box says: $message"
grep -qF "Nie udało się zapisać pliku PDF $target" <<<"$message" ||
    fail "the box does not name $target: $message"
grep -qF "brak miejsca na dysku" <<<"$message" || fail "the box gives no reason: $message"
key Return
wait_until 10 "the error box to close" dialog_gone Wzornik
cmp "$target" "$E2E_DIR/stary-kopia.pdf" || fail "the old file changed"
leftovers="$(find "$FULL" -mindepth 1 ! -name stary.pdf ! -name wypelnienie)"
[ -z "$leftovers" ] || fail "left beside the file: $leftovers"
kill -0 "$PROGRAM_PID" || fail "the program ended"

# --- room again: the same save replaces the file with the sheet -------------------------------
rm "$FULL/wypelnienie"
save_over "$target"
wait_until 30 "the new PDF" pdf_complete "$target"
pdftotext "$target" - | grep -q Elektrostatyka || fail "the saved PDF lacks the sheet"
leftovers="$(find "$FULL" -mindepth 1 ! -name stary.pdf)"
[ -z "$leftovers" ] || fail "left beside the file: $leftovers"
echo "pdf on a full disk ok"
