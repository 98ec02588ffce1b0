# shellcheck shell=bash
# Sourced by qt-mingw.sh and muparser-mingw.sh: makes `apt-get source` work on a machine whose
# apt sources list binary packages only.
#
# ensure_deb_src PACKAGE: when PACKAGE's source cannot be had yet, writes a deb-src entry of its
# own made from the machine's enabled Debian entries (so the mirror stays whatever the machine
# already uses) and updates apt's lists.
ensure_deb_src() {
    local package=$1
    apt-get source --print-uris "$package" >/dev/null 2>&1 && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    local src_list=/etc/apt/sources.list.d/wzornik-deb-src.sources
    local codename tmp f
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
        [ "$f" = "$src_list" ] && continue
        # One stanza a paragraph; keep those that serve this release, as deb-src.
        awk -v rel="$codename" 'BEGIN { RS = ""; ORS = "\n\n" }
            /(^|\n)Types:[^\n]*deb/ && $0 ~ ("Suites:[^\n]*" rel) {
                sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f" >>"$tmp"
    done
    if [ -f /etc/apt/sources.list ]; then
        awk -v rel="$codename" '$1 == "deb" && $0 ~ rel {
            $1 = "deb-src"; print "Types: deb-src"; print "URIs: " $2;
            printf "Suites: %s\nComponents:", $3; for (i = 4; i <= NF; i++) printf " %s", $i;
            print "\n" }' /etc/apt/sources.list | grep -v '^\[' >>"$tmp" || true
    fi
    if [ ! -s "$tmp" ]; then
        rm -f "$tmp"
        echo "no Debian apt source to derive a deb-src entry from" >&2
        return 1
    fi
    $sudo install -m 0644 "$tmp" "$src_list"
    rm -f "$tmp"
    $sudo apt-get update -q
}
