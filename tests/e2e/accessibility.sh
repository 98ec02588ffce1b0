#!/usr/bin/env bash
# What a screen reader gets over AT-SPI: the sheet's text with each formula's linear text where
# the picture stands, the four picture buttons as push buttons by name, and "Szukaj" pressed
# through the accessibility interface opens the search panel. On a private D-Bus session and
# accessibility bus that the test starts and stops.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
start_x
start_accessibility_bus
start_program
# The window takes the keys (Tab, below) after a click on its title.
click 300 30
park
panel_shown && fail "the search panel is shown before anything pressed Szukaj"

# The formula after "Prawo Coulomba" as the sheets write its linear text; a sheet without it
# leaves the check to "some text, never U+FFFC".
expected=""
if grep -q 'wzDescription' "$E2E_SOURCE_DIR/content/sheets/Elektrostatyka.rtf"; then
    expected="F = k·|q₁|·|q₂|/r²"
else
    log "the sheets carry no linear text yet: the formula's text is not compared"
fi
timeout 90 /usr/bin/python3 "$E2E_SOURCE_DIR/tests/e2e/accessibility_check.py" "$expected" \
    >"$E2E_DIR/accessibility.txt" 2>&1 || {
    cat "$E2E_DIR/accessibility.txt" >&2
    fail "reading the window through AT-SPI"
}
cat "$E2E_DIR/accessibility.txt" >&2
wait_until 20 "the search panel after Szukaj was pressed through AT-SPI" panel_shown
log "PASS"
