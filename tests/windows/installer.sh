#!/usr/bin/env bash
# The NSIS installer under Wine, for the current user and for all users: a silent install puts
# the program, its files and its Start-menu entry in place and registers its uninstaller; the
# installed program starts and closes normally; the silent uninstall takes away all of it.
#   installer.sh PROGRAM HOST_BUILD WIN_BUILD (WINEPREFIX: a fresh prefix of this test's own)
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"
win_build="${3:?}"
wine_sh="$E2E_SOURCE_DIR/tools/windows/wine.sh"
deploy="$win_build/deploy/Wzornik"
setup="$(find "$win_build" -maxdepth 1 -name 'Wzornik-*-setup.exe' | head -n 1)"
[ -n "$setup" ] || fail "no installer in $win_build"
[ -n "${WINEPREFIX:-}" ] || fail "no WINEPREFIX"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Wzornik'
start_x

wine_run() { WZORNIK_WINE_TIMEOUT=120 "$wine_sh" --prefix "$WINEPREFIX" "$@"; }
# Everything started in the prefix has ended (the uninstaller runs on as a copy of itself).
wine_idle() { timeout 120 /usr/lib/wine/wineserver -w || fail "Wine processes still run after 120s"; }
# reg_value HIVE VALUE: the uninstall entry's value, or nothing.
reg_value() {
    wine_run reg query "${1}${key#HKCU}" /v "$2" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$2 *REG_SZ *//p"
}
unix_path() { wine_run winepath -u "$1" 2>/dev/null | tr -d '\r'; }

while read -r mode hive menu_dir; do
    menu_dir="${menu_dir/USER/$(id -un)}"
    log "-- $mode"
    wine_run "$setup" /S "/$mode" || fail "$mode: the installer ended with status $?"
    wine_idle
    location="$(reg_value "$hive" InstallLocation)"
    [ -n "$location" ] || fail "$mode: no uninstall entry under $hive"
    dir="$(unix_path "$location")"
    [ -f "$dir/Wzornik.exe" ] || fail "$mode: no Wzornik.exe in $dir"
    # Exactly the deployed files, and the uninstaller.
    diff <(cd "$deploy" && find . -type f | sort) \
        <(cd "$dir" && find . -type f ! -name Odinstaluj.exe | sort) ||
        fail "$mode: the installed files differ from the deployed ones"
    cmp -s "$deploy/Wzornik.exe" "$dir/Wzornik.exe" || fail "$mode: Wzornik.exe differs from the deployed one"
    [ -f "$dir/Odinstaluj.exe" ] || fail "$mode: no uninstaller"
    # The list of programs shows the size: the deployed files' KiB, within a rounding.
    size_kb=$(wine_run reg query "${hive}${key#HKCU}" /v EstimatedSize 2>/dev/null | tr -d '\r' |
        sed -n 's/^ *EstimatedSize *REG_DWORD *//p')
    [ -n "$size_kb" ] || fail "$mode: the uninstall entry has no EstimatedSize"
    deployed_kb=$(du -sk "$deploy" | cut -f1)
    [ $((size_kb)) -ge $((deployed_kb * 9 / 10)) ] && [ $((size_kb)) -le $((deployed_kb * 11 / 10)) ] ||
        fail "$mode: EstimatedSize $size_kb KiB for $deployed_kb KiB deployed"
    link="$WINEPREFIX/drive_c/$menu_dir/Wzornik.lnk"
    [ -f "$link" ] || fail "$mode: no Start-menu entry at $link"
    # The entry's target is the installed program (a shell link holds the path as 8-bit or
    # UTF-16 text).
    { strings -a "$link"; strings -a -el "$link"; } | grep -i 'Wzornik\\Wzornik\.exe' >/dev/null ||
        fail "$mode: the Start-menu entry does not lead to Wzornik.exe"

    start_program "$wine_sh" --prefix "$WINEPREFIX" "$dir/Wzornik.exe"
    park
    read -r x y <<<"$(centre "$BUTTON_ZAMKNIJ_BOX")"
    click "$x" "$y"
    wait_exit
    [ "$EXIT_STATUS" -eq 0 ] || fail "$mode: the installed program ended with status $EXIT_STATUS"
    wine_idle

    uninstall="$(reg_value "$hive" QuietUninstallString)"
    [ -n "$uninstall" ] || fail "$mode: no quiet uninstall command"
    wine_run "$dir/Odinstaluj.exe" /S "/$mode" || fail "$mode: the uninstaller ended with status $?"
    wine_idle
    [ ! -e "$dir" ] || fail "$mode: $dir is still there: $(cd "$dir" && find . | tr '\n' ' ')"
    [ ! -e "$link" ] || fail "$mode: the Start-menu entry is still there"
    [ -z "$(reg_value "$hive" InstallLocation)" ] || fail "$mode: the uninstall entry is still there"
done <<'EOF_MODES'
CurrentUser HKCU users/USER/AppData/Roaming/Microsoft/Windows/Start Menu/Programs
AllUsers HKLM ProgramData/Microsoft/Windows/Start Menu/Programs
EOF_MODES
echo "installer ok"
