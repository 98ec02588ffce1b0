#!/usr/bin/env bash
# Compiles the Windows resource script with the MinGW resource compiler and checks what it made:
# the icon group MAINICON and the Polish version block, which writes the project's VERSION.
#   windows-resources.sh SOURCE_DIR VERSION_HEADER_DIR VERSION
set -euo pipefail
source_dir="$1"
header_dir="$2"
version="$3"
windres=x86_64-w64-mingw32-windres
command -v "$windres" >/dev/null || { echo "FAIL: $windres not installed (binutils-mingw-w64-x86-64)"; exit 1; }
[ -f "$source_dir/content/icons/wzornik.ico" ] || { echo "FAIL: content/icons/wzornik.ico is missing"; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The host's C preprocessor stands in for the MinGW compiler, which is not needed otherwise.
"$windres" --preprocessor=cpp --preprocessor-arg=-DRC_INVOKED --include-dir="$header_dir" \
    -i "$source_dir/packaging/windows/Wzornik.rc" -O res -o "$out/Wzornik.res"
python3 "$source_dir/packaging/tests/check-resources.py" "$out/Wzornik.res" "$version"
