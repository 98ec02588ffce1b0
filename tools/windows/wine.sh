#!/usr/bin/env bash
# Runs a Windows program under Debian's wine64 in the project's own Wine prefix, which it makes
# on first use. CTest uses it as the cross build's emulator.
#   wine.sh [--prefix DIR] [--path DIR]... PROGRAM.exe [ARGS...]
#   wine.sh [--prefix DIR] --init
# --prefix (or WINEPREFIX) is the prefix; each --path is a folder searched for DLLs; --init only
# makes the prefix.
# WZORNIK_WINE_TIMEOUT bounds the program's run in seconds (default 600).
# WZORNIK_WINE_LOCALE (a Unix locale name, such as pl_PL.UTF-8) is the Windows user locale the
# program runs in; Wine takes it from the environment, whether or not the host has it.
set -euo pipefail
prefix="${WINEPREFIX:-}"
paths=()
init_only=0
while [ $# -gt 0 ]; do
    case "$1" in
    --prefix) prefix="$2"; shift 2 ;;
    --path) paths+=("$2"); shift 2 ;;
    --init) init_only=1; shift ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || [ "$init_only" = 1 ] || { echo "usage: wine.sh [--prefix DIR] [--path DIR]... PROGRAM.exe [ARGS...]" >&2; exit 2; }
[ -n "$prefix" ] || { echo "wine.sh: no prefix (--prefix or WINEPREFIX)" >&2; exit 2; }

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
[ -x "$wine" ] || { echo "wine.sh: $wine is missing (Debian package wine64)" >&2; exit 2; }

export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installer dialogs, and no menu entries written into the host's desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ${#paths[@]} -gt 0 ]; then
    winepath=""
    for p in "${paths[@]}"; do winepath+="Z:${p//\//\\};"; done
    export WINEPATH="$winepath${WINEPATH:-}"
fi

# One maker of the prefix at a time: parallel tests share it.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [ ! -f "$prefix/system.reg" ]; then
    timeout 180 "$wine" wineboot -i >/dev/null 2>&1 || { echo "wine.sh: wineboot failed" >&2; exit 2; }
    timeout 120 "$wineserver" -w || true
fi
flock -u 9
exec 9>&-
[ "$init_only" = 0 ] || exit 0

locale=()
[ -z "${WZORNIK_WINE_LOCALE:-}" ] || locale=(env LC_ALL="$WZORNIK_WINE_LOCALE")
exec "${locale[@]}" timeout -k 10 "${WZORNIK_WINE_TIMEOUT:-600}" "$wine" "$@"
