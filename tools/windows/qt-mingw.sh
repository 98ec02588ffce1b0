#!/usr/bin/env bash
# Builds Qt's base module for x86_64-w64-mingw32 from Debian's own source, once, into a
# cache outside the clone keyed by Qt's version and the configure options. Prints the
# install prefix on its last line.
#   QT_MINGW_CACHE   cache root (default /var/cache/wzornik)
#   QT_MINGW_JOBS    build jobs (default nproc)
#   QT_MINGW_WORK    build folder (default beside the cache, one per Qt version)
#   WZORNIK_PREBUILT folder of prebuilt archives named by their keys (see prebuilt.sh)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cache_root="${QT_MINGW_CACHE:-/var/cache/wzornik}"
jobs="${QT_MINGW_JOBS:-$(nproc)}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# The options decide the cache key, so any change to them builds a fresh Qt.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake"
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    # The widget tests use QTest.
    -DFEATURE_testlib=ON
    -DFEATURE_concurrent=OFF
    # Debian's source leaves out the wintab header.
    -DFEATURE_tabletevent=OFF
    # 6.4's Windows platform plugin does not build without OpenGL.
    -DINPUT_opengl=desktop
    -DFEATURE_icu=OFF
    -DFEATURE_system_zlib=OFF
)

version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/-.*//; s/^[0-9]*://')
# The key holds the toolchain file's content, not the clone's path, so that every clone on the
# machine finds the Qt that an earlier one built.
hash=$( (printf '%s\n' "${options[@]//"$here"/tools/windows}"; cat "$here/mingw-toolchain.cmake") |
    sha256sum | cut -c1-12)
prefix="$cache_root/qt-mingw-$version-$hash"
. "$here/prebuilt.sh"
if [ -f "$prefix/.complete" ] || unpack_prebuilt "$cache_root" "${prefix##*/}"; then
    echo "$prefix"
    exit 0
fi

. "$here/debian-source.sh"
ensure_deb_src qt6-base

# One build folder per version: a build that was stopped, or whose options changed, goes on
# from what it has already compiled.
work="${QT_MINGW_WORK:-$cache_root/build-qt-mingw-$version}"
$sudo mkdir -p "$cache_root"
rm -rf "$prefix"
if [ ! -f "$work/src/.extracted" ]; then
    rm -rf "$work"
    mkdir -p "$work"
    (cd "$work" && apt-get source -q --download-only qt6-base >/dev/null && dpkg-source -x qt6-base_*.dsc src >/dev/null)
    touch "$work/src/.extracted"
fi
# An option taken away would stay in CMake's cache: a build begun with other options is
# configured afresh, keeping what it compiled.
[ "$(cat "$work/build/.options-key" 2>/dev/null)" = "$hash" ] || rm -f "$work/build/CMakeCache.txt"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/configure.log"
echo "$hash" >"$work/build/.options-key"
cmake --build "$work/build" -j "$jobs" >"$work/build.log"
cmake --install "$work/build" >"$work/install.log"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
