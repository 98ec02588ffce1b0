#!/usr/bin/env bash
# Makes the Debian package and reads its control fields: besides the libraries computed from the
# program, Depends names what the program cannot open its window without (Qt's platform plugins,
# which libqt6gui6 only recommends) and the font its layout is measured in; Wayland's plugin is
# recommended.
#   deb-fields.sh BUILD_DIR
set -euo pipefail
build_dir="$1"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v dpkg-deb >/dev/null || { echo "SKIP: no dpkg-deb"; exit 77; }

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 ||
    fail "cpack failed: $(tail -n 20 "$out/cpack.log")"
deb=$(find "$out" -maxdepth 1 -name 'wzornik_*.deb' | head -n 1)
[ -n "$deb" ] || fail "cpack made no wzornik_*.deb"

# names FIELD: the package names of a relationship field, one a line, versions dropped.
names() { dpkg-deb -f "$deb" "$1" | sed 's/[,|]/\n/g' | sed 's/(.*)//; s/^ *//; s/ *$//' | sed '/^$/d'; }
has() { names "$1" | grep -qx -- "$2" || fail "$1 lacks $2: $(dpkg-deb -f "$deb" "$1")"; }
lacks() { ! names "$1" | grep -qx -- "$2" || fail "$1 holds $2: $(dpkg-deb -f "$deb" "$1")"; }

has Depends qt6-qpa-plugins
has Depends fonts-liberation2
has Depends qt6-translations-l10n # the dialogs in Polish
has Depends libqt6widgets6 # still computed from the program's libraries
has Recommends qt6-wayland
lacks Depends qt6-wayland
echo "package fields ok: Depends $(dpkg-deb -f "$deb" Depends); Recommends $(dpkg-deb -f "$deb" Recommends)"
