#!/usr/bin/env bash
# Installs the build into a scratch folder and checks the layout: the program, the desktop entry,
# the AppStream metadata and the icon at every size of content/icons, each accepted by its validator.
#   install-layout.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir="$1"
source_dir="$2"
id=org.example.Wzornik
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$root" cmake --install "$build_dir" --prefix /usr >/dev/null
usr="$root/usr"

desktop="$usr/share/applications/$id.desktop"
metainfo="$usr/share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry at share/applications/$id.desktop"
[ -f "$metainfo" ] || fail "no AppStream metadata at share/metainfo/$id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $id.metainfo.xml"

# The entry starts the installed program and names an installed icon.
exec_cmd=$(sed -n 's/^Exec=//p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$usr/bin/$exec_cmd" ] || fail "Exec=$exec_cmd is not an installed program in bin/"
[ ! -e "$usr/bin/Wzornik" ] || fail "the program is installed twice"
sizes=0
for png in "$source_dir"/content/icons/hicolor/*/apps/wzornik.png; do
    [ -e "$png" ] || continue
    size=$(basename "$(dirname "$(dirname "$png")")")
    cmp -s "$png" "$usr/share/icons/hicolor/$size/apps/$icon.png" || fail "icon $size missing or different"
    sizes=$((sizes + 1))
done
[ "$sizes" -gt 0 ] || fail "content/icons/hicolor holds no icons"
[ -f "$usr/share/doc/wzornik/copyright" ] || fail "no share/doc/wzornik/copyright"
echo "install layout ok ($sizes icon sizes)"
