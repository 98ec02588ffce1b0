# Sourced by qt-mingw.sh, googletest-mingw.sh and muparser-mingw.sh: takes a cache entry from a
# folder of prebuilt archives when one is named exactly by the entry's key.
#   WZORNIK_PREBUILT   the folder (default: shared/prebuilt beside the clone); it is only read
#
# unpack_prebuilt CACHE_ROOT ENTRY: unpacks ENTRY.tar.zst into CACHE_ROOT and succeeds when it
# gave CACHE_ROOT/ENTRY/.complete; otherwise leaves nothing behind and fails, and the caller
# builds from source.
unpack_prebuilt() {
    local cache_root=$1 entry=$2
    local dir="${WZORNIK_PREBUILT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/shared/prebuilt}"
    local archive="$dir/$entry.tar.zst"
    [ -f "$archive" ] || return 1
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo mkdir -p "$cache_root"
    # Into a folder of its own first, so that a broken archive leaves no half entry.
    local tmp
    tmp=$($sudo mktemp -d "$cache_root/.unpack-XXXXXX")
    if $sudo tar --zstd -xf "$archive" -C "$tmp" && [ -f "$tmp/$entry/.complete" ]; then
        $sudo rm -rf "${cache_root:?}/$entry"
        $sudo mv "$tmp/$entry" "$cache_root/$entry"
        $sudo rm -rf "$tmp"
        echo "unpacked $archive" >&2
        return 0
    fi
    echo "ignoring $archive: it does not unpack to $entry/.complete" >&2
    $sudo rm -rf "$tmp"
    return 1
}
