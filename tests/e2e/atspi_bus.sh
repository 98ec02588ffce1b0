# start_atspi_bus: a private D-Bus session with the accessibility bus launched on it at once,
# both stopped at exit, and the program told to speak to it. Sourced after lib.sh.
start_atspi_bus() {
    local tool
    for tool in dbus-launch dbus-send /usr/libexec/at-spi-bus-launcher; do
        command -v "$tool" >/dev/null || fail "$tool is missing (tools/debian-packages.txt)"
    done
    # Debian's Python, which has the AT-SPI bindings, whatever python3 comes first on the path.
    /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
        fail "python3-pyatspi is missing (tools/debian-packages.txt)"
    eval "$(dbus-launch --sh-syntax)"
    E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_DIR/at-spi.log" 2>&1 &
    ATSPI_LAUNCHER_PID=$!
    E2E_PIDS+=("$ATSPI_LAUNCHER_PID")
    wait_until 30 "the accessibility bus" atspi_bus_up
    at_exit stop_atspi_bus_children
    export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

atspi_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        2>/dev/null | grep -q 'unix:'
}

# The launcher's bus and the registry it activates are ours too: stopped by their ids.
stop_atspi_bus_children() {
    local pid child
    for pid in $(pgrep -P "$ATSPI_LAUNCHER_PID" 2>/dev/null || true); do
        for child in $(pgrep -P "$pid" 2>/dev/null || true); do kill "$child" 2>/dev/null || true; done
        kill "$pid" 2>/dev/null || true
    done
}

# atspi CHECK ARGS...: one check of formula_check.py against the running program, bounded in
# time; its report goes to the log, and a fault fails the test.
atspi() {
    timeout 60 /usr/bin/python3 "$E2E_SOURCE_DIR/tests/e2e/formula_check.py" "$@" \
        >"$E2E_DIR/atspi.txt" 2>&1 || {
        cat "$E2E_DIR/atspi.txt" >&2
        fail "through AT-SPI: $*"
    }
    cat "$E2E_DIR/atspi.txt" >&2
}
