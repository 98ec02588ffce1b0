#!/usr/bin/env bash
# Makes the NSIS installer from a deployed program folder. The installer's version block is
# the program's: its texts read from Wzornik.rc, its version the project's, which Wzornik.rc's
# version comes from too, so none of them can drift apart.
#   make-installer.sh DEPLOY_DIR OUT.exe
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
deploy="$(cd "$1" && pwd)"
out="$(realpath -m "$2")"
command -v makensis >/dev/null || { echo "makensis is missing (Debian package nsis)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The .rc is in code page 1250; NSIS reads its scripts as UTF-8.
iconv -f CP1250 -t UTF-8 "$here/Wzornik.rc" >"$work/Wzornik.rc.utf8"
{
    version=$(sed -n 's/^project(Wzornik VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' "$here/../../CMakeLists.txt")
    [ -n "$version" ] || { echo "no project version in CMakeLists.txt" >&2; exit 1; }
    echo "!define VERSION_QUAD \"$version.0\""
    echo "!define VERSION_FileVersion \"$version\""
    echo "!define VERSION_ProductVersion \"$version\""
    # Each VALUE "Key", "Text" of the string block becomes VERSION_Key.
    sed -n 's/^[[:space:]]*VALUE "\([A-Za-z]*\)", "\(.*\)"[[:space:]]*$/!define VERSION_\1 "\2"/p' "$work/Wzornik.rc.utf8"
} >"$work/version.nsh"
grep -q VERSION_FileDescription "$work/version.nsh" || { echo "no string block in Wzornik.rc" >&2; exit 1; }

# The uninstaller removes exactly the deployed files, then their folders, deepest first.
(cd "$deploy" && find . -type f | sed 's|^\./||; s|/|\\|g; s|.*|Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|RMDir "$INSTDIR\\&"|') >"$work/uninstall.nsh"

# The wizard's own pictures, made from the program's artwork: the welcome and finish pages' side
# picture (164 x 314) is the window's grey machine under its icon, the other pages' header
# (150 x 57) the icon on white. NSIS reads 24-bit BMP only.
command -v convert >/dev/null || { echo "convert is missing (Debian package imagemagick)" >&2; exit 1; }
art="$here/../../content"
convert "$art/pictures/renderings/background-4x.png" -resize x314 -gravity west -crop 164x314+0+0 +repage \
    -fill '#ffffff' -colorize 55% \
    \( "$art/icons/hicolor/128x128/apps/wzornik.png" \) -gravity center -composite \
    -background white -alpha remove -type TrueColor "BMP3:$work/side.bmp"
convert -size 150x57 xc:white \( "$art/icons/hicolor/48x48/apps/wzornik.png" \) -gravity east \
    -geometry +6+0 -composite -alpha remove -type TrueColor "BMP3:$work/header.bmp"

# The size the system's list of programs shows, in KiB as it expects: the deployed files.
size_kb=$(du -sk "$deploy" | cut -f1)

makensis -V2 -INPUTCHARSET UTF8 -DVERSION_FILE="$work/version.nsh" -DDEPLOY_DIR="$deploy" \
    -DESTIMATED_SIZE_KB="$size_kb" -DSIDE_BITMAP="$work/side.bmp" -DHEADER_BITMAP="$work/header.bmp" \
    -DICON_FILE="$here/../../content/icons/wzornik.ico" -DOUT_FILE="$out" -DUNINSTALL_LIST="$work/uninstall.nsh" "$here/Wzornik.nsi"
