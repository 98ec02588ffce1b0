#!/usr/bin/env bash
# Builds muparser for x86_64-w64-mingw32, static, from Debian's source of the libmuparser-dev that
# the Linux build uses, once, into the cache beside Qt (or from a prebuilt archive of the same
# key, see prebuilt.sh). Before it goes into the cache, muparser's own test suite runs under Wine.
# Prints the install prefix on its last line.
#   QT_MINGW_CACHE   cache root (default /var/cache/wzornik)
#   QT_MINGW_JOBS    build jobs (default nproc)
#   WZORNIK_PREBUILT folder of prebuilt archives named by their keys (see prebuilt.sh)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache_root="${QT_MINGW_CACHE:-/var/cache/wzornik}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# The options decide the cache key, as for Qt. No OpenMP (a DLL more to ship, for expressions
# far too small to share out) and plain char strings, as in Debian's build.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake"
    -DBUILD_SHARED_LIBS=OFF
    -DENABLE_OPENMP=OFF
    -DENABLE_WIDE_CHAR=OFF
    -DENABLE_SAMPLES=OFF
    -DBUILD_TESTING=ON
)
debian_version=$(dpkg-query -W -f='${Version}' libmuparser-dev 2>/dev/null) ||
    { echo "libmuparser-dev is not installed (tools/install-deps.sh installs it)" >&2; exit 1; }
version=$(sed 's/-.*//; s/^[0-9]*://' <<<"$debian_version")
hash=$( (printf '%s\n' "${options[@]//"$here"/tools/windows}"; cat "$here/mingw-toolchain.cmake") |
    sha256sum | cut -c1-12)
prefix="$cache_root/muparser-mingw-$version-$hash"
. "$here/prebuilt.sh"
if [ -f "$prefix/.complete" ] || unpack_prebuilt "$cache_root" "${prefix##*/}"; then
    echo "$prefix"
    exit 0
fi

. "$here/debian-source.sh"
ensure_deb_src muparser

# Everything is made in a folder of its own and moved into the cache only once it passed, so a
# build that fails or is stopped leaves no entry behind.
$sudo mkdir -p "$cache_root"
work=$(mktemp -d "$cache_root/.build-muparser-XXXXXX")
cleanup() {
    if [ -d "$work/wine-prefix" ]; then
        WINEPREFIX="$work/wine-prefix" timeout 20 /usr/lib/wine/wineserver -k 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
# Runs a step with its output in LOG, whose end is shown when the step fails.
logged() {
    local log=$1 what=$2
    shift 2
    if ! "$@" >"$log" 2>&1; then
        tail -n 30 "$log" >&2
        echo "muparser for MinGW: $what failed" >&2
        exit 1
    fi
}
# The source of exactly the installed libmuparser-dev, so both builds compute alike.
logged "$work/source.log" "apt-get source muparser=$debian_version" \
    bash -c 'cd "$1" && apt-get source -q --download-only "muparser=$2" &&
        dpkg-source -x muparser_*.dsc src' bash "$work" "$debian_version"
logged "$work/configure.log" configuring \
    cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
logged "$work/build.log" building cmake --build "$work/build" -j "${QT_MINGW_JOBS:-$(nproc)}"

# muparser's own tests, run as a Windows program: number parsing, operators, functions and
# errors as the Windows C++ runtime gives them. A console program: no X server (and no window
# of wineboot's) is needed, and none is used.
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
logged "$work/test.log" "its test suite under Wine" \
    env -u DISPLAY -u WAYLAND_DISPLAY "$here/wine.sh" --prefix "$work/wine-prefix" \
    --path "$gcc_dir" --path /usr/x86_64-w64-mingw32/lib "$work/build/t_ParserTest.exe"
passed=$(tr -d '\r' <"$work/test.log" | grep -a '^Test passed') ||
    { tail -n 30 "$work/test.log" >&2; echo "muparser's test suite did not say it passed" >&2; exit 1; }
echo "muparser under Wine: $passed" >&2

logged "$work/install.log" installing env DESTDIR="$work/stage" cmake --install "$work/build"
staged="$work/stage$prefix"
for file in include/muParser.h lib/libmuparser.a lib/cmake/muparser/muparserConfig.cmake; do
    [ -f "$staged/$file" ] || { echo "muparser's install has no $file" >&2; exit 1; }
done
touch "$staged/.complete"
rm -rf "$prefix"
mv "$staged" "$prefix"
echo "$prefix"
