#!/usr/bin/env bash
# The Debian package: made by CPack, installed with apt-get, started from its menu entry's command,
# and removed again without leaving its files behind.
#   package.sh PROGRAM BUILD_DIR
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
build_dir="$2"
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v apt-get >/dev/null || skip "no apt-get: not a Debian system"
if [ "$(dpkg-query -W -f='${db:Status-Status}' wzornik 2>/dev/null || true)" = installed ]; then
    skip "a wzornik package is installed on this machine already; leaving it alone"
fi

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$E2E_DIR/package" >"$E2E_DIR/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$E2E_DIR/cpack.log")"
deb="$(find "$E2E_DIR/package" -maxdepth 1 -name 'wzornik_*.deb' | head -n 1)"
[ -n "$deb" ] || fail "cpack made no wzornik_*.deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = 1.1.0 ] || fail "package version $(field Version), expected 1.1.0"
[ "$(field Section)" = science ] || fail "package section $(field Section), expected science"
# The dependencies are computed from the program's libraries.
field Depends | grep -q 'libqt6widgets6' || fail "Depends lacks the Qt libraries: $(field Depends)"
# And what no library names: without Qt's platform plugins the installed program opens no window.
field Depends | grep -q 'qt6-qpa-plugins' || fail "Depends lacks qt6-qpa-plugins: $(field Depends)"

remove_package() {
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -q wzornik >>"$E2E_DIR/apt.log" 2>&1
}
at_exit remove_package
# Without recommends, as minimal systems and containers install: Depends alone must suffice.
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$E2E_DIR/apt.log" 2>&1 ||
    fail "apt-get install failed: $(tail -n 20 "$E2E_DIR/apt.log")"
mapfile -t files < <(dpkg -L wzornik | while read -r path; do [ -d "$path" ] || echo "$path"; done)
for path in /usr/bin/wzornik /usr/share/applications/org.example.Wzornik.desktop \
    /usr/share/metainfo/org.example.Wzornik.metainfo.xml /usr/share/icons/hicolor/48x48/apps/wzornik.png; do
    printf '%s\n' "${files[@]}" | grep -qx "$path" || fail "the package does not install $path"
done

# Start it as the menu does: the entry's Exec line (it has no field codes), found on PATH.
exec_line="$(sed -n 's/^Exec=//p' /usr/share/applications/org.example.Wzornik.desktop)"
read -r -a command <<<"$exec_line"
start_x
start_program "${command[@]}"
click 445 31 # Close
park
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "the installed program ended with status $EXIT_STATUS on Close"

remove_package || fail "apt-get remove failed: $(tail -n 20 "$E2E_DIR/apt.log")"
for path in "${files[@]}"; do
    [ ! -e "$path" ] || fail "$path is left behind after apt-get remove"
done
echo "package ok: $(basename "$deb"), ${#files[@]} files"
