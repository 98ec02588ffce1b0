#!/usr/bin/env bash
# Puts Wzornik.exe and everything it loads into one folder: the Qt DLLs it imports, the Qt
# plugins it loads at run time, and the MinGW runtime and zlib DLLs, each found by following
# the import tables.
#   deploy.sh PROGRAM.exe QT_PREFIX OUT_DIR
set -euo pipefail
exe="$1"
qt="$2"
out="$3"
objdump=x86_64-w64-mingw32-objdump
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
search=("$qt/bin" "$gcc_dir" /usr/x86_64-w64-mingw32/lib /usr/x86_64-w64-mingw32/bin)
# The plugins Qt loads by name: the Windows platform, the native style and the JPEG reader (a
# document's \jpegblip pictures; PNG is part of Qt6Gui.dll). Printing through the Windows print
# system is part of Qt6PrintSupport.dll itself.
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll)

rm -rf "$out"
mkdir -p "$out"
cp "$exe" "$out/"
for plugin in "${plugins[@]}"; do
    [ -f "$qt/plugins/$plugin" ] || { echo "deploy: $qt/plugins/$plugin is missing" >&2; exit 1; }
    mkdir -p "$out/$(dirname "$plugin")"
    cp "$qt/plugins/$plugin" "$out/$plugin"
done

# Qt's own texts in Polish (the dialogs' buttons and labels): the catalogue of the host's Qt of
# the same version, since a .qm file is the same on every system.
qm=/usr/share/qt6/translations/qtbase_pl.qm
[ -f "$qm" ] || { echo "deploy: $qm is missing (Debian package qt6-translations-l10n)" >&2; exit 1; }
mkdir -p "$out/translations"
cp "$qm" "$out/translations/"

# DLLs not found in the search folders are the system's own (kernel32, user32, ...).
declare -A seen=()
queue=("$out/$(basename "$exe")")
for plugin in "${plugins[@]}"; do queue+=("$out/$plugin"); done
while [ ${#queue[@]} -gt 0 ]; do
    file="${queue[0]}"
    queue=("${queue[@]:1}")
    while read -r dll; do
        key="${dll,,}"
        [ -n "${seen[$key]:-}" ] && continue
        seen[$key]=1
        for dir in "${search[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$out/"
                queue+=("$out/$dll")
                break
            fi
        done
    done < <("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
# Neither debug information nor the static symbol tables are needed at run time.
find "$out" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded
ls "$out"
