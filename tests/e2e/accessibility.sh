#!/usr/bin/env bash
# What a screen reader gets over AT-SPI: the sheet's text with each formula's linear text where
# the picture stands, the four picture buttons as push buttons by name, and "Szukaj" pressed
# through the accessibility interface opens the search panel. On a private D-Bus session and
# accessibility bus that the test starts and stops.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
for tool in dbus-launch dbus-send /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/debian-packages.txt)"
done
# Debian's Python, which has the AT-SPI bindings, whatever python3 comes first on the path.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing (tools/debian-packages.txt)"
start_x

# The session bus, then the accessibility bus launched on it at once.
eval "$(dbus-launch --sh-syntax)"
E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_DIR/at-spi.log" 2>&1 &
LAUNCHER_PID=$!
E2E_PIDS+=("$LAUNCHER_PID")
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        2>/dev/null | grep -q 'unix:'
}
wait_until 30 "the accessibility bus" a11y_bus_up
# The launcher's bus and the registry it activates are ours too: stopped by their ids.
stop_bus_children() {
    local pid child
    for pid in $(pgrep -P "$LAUNCHER_PID" 2>/dev/null || true); do
        for child in $(pgrep -P "$pid" 2>/dev/null || true); do kill "$child" 2>/dev/null || true; done
        kill "$pid" 2>/dev/null || true
    done
}
at_exit stop_bus_children

export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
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
