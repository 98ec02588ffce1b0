#!/usr/bin/env bash
# The Windows build's tests under Wine, on private X servers, each part bounded in time:
#   1. the cross-built unit and widget tests through CTest (tools/windows/wine.sh runs them);
#   2. the end-to-end tests with Wzornik.exe from the deployed folder: the Windows ones here
#      (start-up, topics, snapping drags, Close; printing through Wine's printer driver and the
#      system's print and file dialogs; the results list's highlighted row read at 4.5:1; links
#      through the shell's URL handler; the command line answered into a console; the calculator
#      of "Prawo Coulomba" solved for r on an English and a Polish Windows), and
#      those of tests/e2e that hold for the Windows program too;
#   3. the installer: silent install, start, silent uninstall (installer.sh).
#   run.sh WIN_BUILD HOST_BUILD
# HOST_BUILD gives the form table that the end-to-end scripts read (window/form-table.sh).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
win_build="$(cd "$1" && pwd)"
host_build="$(cd "$2" && pwd)"
jobs="${WZORNIK_TEST_JOBS:-$(nproc)}"
[ -f "$host_build/window/form-table.sh" ] || cmake --build "$host_build" --target wzornik_form_table_shell
[ -f "$win_build/deploy/Wzornik/Wzornik.exe" ] || { echo "no deployed Wzornik.exe in $win_build" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/wzornik-wine.XXXXXX")"
xvfb_pid=""
# CTest's tests run in the build's own prefix (the emulator names it); it is made anew here.
prefix="$win_build/wine-prefix"
cleanup() {
    WINEPREFIX="$prefix" timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# Wine links the prefix's Desktop and Documents to $HOME: a private one keeps the machine's clean.
export HOME="$work/home"
mkdir -p "$HOME"
unset DBUS_SESSION_BUS_ADDRESS

echo "-- unit and widget tests under Wine"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
rm -rf "$prefix" "$prefix.lock"
"$source_dir/tools/windows/wine.sh" --prefix "$prefix" --init
# The Linux end-to-end tests and the Linux install layout are not the Windows program's.
# Tests still open under Wine are listed in wine-open-failures.txt and left out.
open_failures="$(grep -v -e '^#' -e '^[[:space:]]*$' "$here/wine-open-failures.txt" | paste -sd '|')"
ctest --test-dir "$win_build" -j "$jobs" --timeout 300 --output-on-failure -LE 'e2e|packaging' \
    -E "$open_failures"
WINEPREFIX="$prefix" timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null || true
# The calculator reads and writes numbers the same whatever the system's own: again on a Polish
# Windows, whose decimal separator is the comma (the Linux stages have only the C locale).
echo "-- the calculator's tests on a Polish Windows"
WZORNIK_WINE_LOCALE=pl_PL.UTF-8 ctest --test-dir "$win_build" -j "$jobs" --timeout 300 \
    --output-on-failure -R '^Calculator|^fuzz_computable'
WINEPREFIX="$prefix" timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null || true
kill "$xvfb_pid" 2>/dev/null || true
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
unset DISPLAY

# Each end-to-end script starts its own X server; a Wine server must not outlive one of them,
# so each script gets a prefix of its own, copied from a fresh one.
"$source_dir/tools/windows/wine.sh" --prefix "$work/prefix-template" --init
WINEPREFIX="$work/prefix-template" timeout 20 /usr/lib/wine/wineserver -w || true
failed=()
run_e2e() {
    local script="$1" name
    name="$(basename "$script" .sh)"
    local p="$work/prefix-$name"
    rm -rf "$p"
    cp -a "$work/prefix-template" "$p"
    # The program the scripts start: Wzornik.exe under Wine in that prefix.
    cat >"$work/wzornik-$name" <<WRAPPER
#!/bin/sh
exec "$source_dir/tools/windows/wine.sh" --prefix "$p" "$win_build/deploy/Wzornik/Wzornik.exe" "\$@"
WRAPPER
    chmod +x "$work/wzornik-$name"
    echo "-- $name under Wine"
    local status=0
    E2E_ARTIFACTS="$win_build/tests/windows/artifacts/$name" E2E_LIMIT=240 WINEPREFIX="$p" \
        timeout -k 10 300 bash "$script" "$work/wzornik-$name" "$host_build" "${@:2}" || status=$?
    WINEPREFIX="$p" timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null || true
    case "$status" in
    0) echo "   passed" ;;
    77) echo "   skipped" ;;
    *) echo "   FAILED ($status)"; failed+=("$name") ;;
    esac
}
run_e2e "$here/e2e.sh"
run_e2e "$here/print.sh"
run_e2e "$here/links.sh"
run_e2e "$here/no_printer.sh"
run_e2e "$here/search_contrast.sh"
run_e2e "$here/calculator.sh"
run_e2e "$here/console.sh" "$win_build"
run_e2e "$here/book_pdf.sh"
# The Linux end-to-end tests that hold for the Windows program too (the button and link scripts
# pass only now and then under Wine: they measure the about sheet and the search panel by pixels).
for name in ${WZORNIK_WINE_E2E-startup drag command_line}; do run_e2e "$source_dir/tests/e2e/$name.sh"; done
run_e2e "$here/installer.sh" "$win_build"

if [ ${#failed[@]} -gt 0 ]; then
    echo "Windows end-to-end tests failed: ${failed[*]}" >&2
    exit 1
fi
echo "Windows tests passed"
