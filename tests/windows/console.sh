#!/usr/bin/env bash
# The command line answered in a console: Wzornik.exe, a desktop program, started from cmd.exe
# in a terminal with nothing redirected, writes its usage and its version into that console,
# Polish letters included, and a refusal too, with the refusal's status.
#   console.sh PROGRAM HOST_BUILD WIN_BUILD (WINEPREFIX: a fresh prefix of this test's own)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
win_build="${3:?}"
[ -n "${WINEPREFIX:-}" ] || fail "no WINEPREFIX"
unset DISPLAY WAYLAND_DISPLAY
# The terminal's character set, which Wine's console writes in.
export LC_ALL=C.UTF-8
exe="$win_build/deploy/Wzornik/Wzornik.exe"
[ -f "$exe" ] || fail "no deployed Wzornik.exe in $win_build"

cat >"$E2E_DIR/in-cmd" <<WRAPPER
#!/bin/sh
WZORNIK_WINE_TIMEOUT=60 exec "$E2E_SOURCE_DIR/tools/windows/wine.sh" --prefix "$WINEPREFIX" \
    cmd /c "Z:${exe//\//\\}" "\$@"
WRAPPER
chmod +x "$E2E_DIR/in-cmd"

# in_console ARGS...: cmd /c Wzornik.exe ARGS on a terminal of its own; sets STATUS, and SHOWN
# to what the terminal showed, without the console's control sequences.
in_console() {
    STATUS=0
    timeout 90 script -qec "$E2E_DIR/in-cmd $(printf "%q " "$@")" "$E2E_DIR/typescript" </dev/null >/dev/null ||
        STATUS=$?
    SHOWN="$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g; s/\x1b[()][A-Za-z0-9]//g; s/\r//g' "$E2E_DIR/typescript")"
}

# "/?" asks for the help as of Windows' own commands.
for help in --help '/?'; do
    in_console "$help"
    [ "$STATUS" = 0 ] || fail "$help in a console: status $STATUS; the terminal showed: $SHOWN"
    grep -q 'Użycie: Wzornik \[opcje\]' <<<"$SHOWN" || fail "$help: no usage in the console: $SHOWN"
    grep -qF 'Wzornik: zbiór wzorów fizycznych.' <<<"$SHOWN" ||
        fail "$help: the description's Polish letters did not reach the console: $SHOWN"
done

in_console --version
[ "$STATUS" = 0 ] || fail "--version in a console: status $STATUS"
grep -qF 'Wzornik 1.1 (1.1.0)' <<<"$SHOWN" || fail "--version: not in the console: $SHOWN"

in_console --bogus
[ "$STATUS" = 2 ] || fail "--bogus in a console: status $STATUS, expected 2"
grep -qF "nieznana opcja „bogus”." <<<"$SHOWN" || fail "--bogus: the refusal is not in the console: $SHOWN"
log "the console shows the answers"
