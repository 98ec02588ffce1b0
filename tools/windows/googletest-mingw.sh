#!/usr/bin/env bash
# Builds GoogleTest and GoogleMock for x86_64-w64-mingw32 from Debian's source in
# /usr/src/googletest, once, into the cache beside Qt (or from a prebuilt archive of the same
# key, see prebuilt.sh). Prints the install prefix.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache_root="${QT_MINGW_CACHE:-/var/cache/wzornik}"
version=$(dpkg-query -W -f='${Version}' googletest | sed 's/-.*//')
# The options decide the cache key, as for Qt.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake"
    -DBUILD_GMOCK=ON
    -DBUILD_SHARED_LIBS=OFF
    -Dgtest_disable_pthreads=OFF
)
hash=$( (printf '%s\n' "${options[@]//"$here"/tools/windows}"; cat "$here/mingw-toolchain.cmake") |
    sha256sum | cut -c1-12)
prefix="$cache_root/googletest-mingw-$version-$hash"
. "$here/prebuilt.sh"
if [ -f "$prefix/.complete" ] || unpack_prebuilt "$cache_root" "${prefix##*/}"; then
    echo "$prefix"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" \
    >"$work/configure.log"
cmake --build "$work" -j "${QT_MINGW_JOBS:-$(nproc)}" >"$work/build.log"
cmake --install "$work" >/dev/null
touch "$prefix/.complete"
echo "$prefix"
