#!/usr/bin/env bash
# Every place that writes the program's version writes the project's: --version ("Wzornik 1.1
# (1.1.0)"), the about sheet ("wersja 1.1"), the AppStream release, the Debian package and the
# Windows version header (its block is read back by windows-resources.sh).
#   versions-agree.sh PROGRAM BUILD_DIR SOURCE_DIR VERSION SHORT_VERSION
set -euo pipefail
program="$1" build_dir="$2" source_dir="$3" version="$4" short="$5"
fail() { echo "FAIL: $*"; exit 1; }
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "the project's version \"$version\" is not three numbers"

said="$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$program" --version)"
[ "$said" = "Wzornik $short ($version)" ] || fail "--version says \"$said\", expected \"Wzornik $short ($version)\""

# The about sheet is committed RTF; its version line is the short form, as a run of its own.
about="$source_dir/content/sheets/1.rtf"
written="$(grep -ao 'wersja [0-9][0-9.]*' "$about" | head -n 1)"
[ "$written" = "wersja $short" ] || fail "the about sheet writes \"$written\", expected \"wersja $short\" (regenerate it with wzornik-about)"

# The newest release of the AppStream metadata comes first.
metainfo="$build_dir/packaging/org.example.Wzornik.metainfo.xml"
released="$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)"
[ "$released" = "$version" ] || fail "the AppStream release is \"$released\", expected \"$version\""

packaged="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build_dir/CPackConfig.cmake")"
[ "$packaged" = "$version" ] || fail "the Debian package's version is \"$packaged\", expected \"$version\""

header="$build_dir/packaging/windows/version.rc.h"
IFS=. read -r major minor patch <<<"$version"
grep -qx "#define WZORNIK_VERSION_NUMBERS $major, $minor, $patch, 0" "$header" ||
    fail "the Windows version numbers in $header are not $major, $minor, $patch, 0"
grep -qx "#define WZORNIK_VERSION_TEXT \"$version\"" "$header" || fail "the Windows version text in $header is not $version"
# And the resource script takes them from there, writing no version of its own.
if iconv -f CP1250 -t UTF-8 "$source_dir/packaging/windows/Wzornik.rc" | grep -E '^[^/]*[0-9]+[.,] *[0-9]+[.,] *[0-9]+'; then
    fail "Wzornik.rc writes a version of its own"
fi
echo "versions agree: $version, shown as $short"
