#!/usr/bin/env bash
# Makes the Windows build of Wzornik from nothing, on Debian 12:
#   1. Qt, GoogleTest and muparser for x86_64-w64-mingw32, built once from Debian's sources into
#      a cache outside the clone (/var/cache/wzornik, or QT_MINGW_CACHE);
#   2. wzornik-pack in a host build, which the cross build runs to pack the sheets;
#   3. the cross build (the program, and the tests unless WZORNIK_WIN_TESTS=OFF);
#   4. the program with its DLLs and plugins in <build>/deploy/Wzornik, a zip of that folder
#      and an NSIS installer beside it.
# Folders: WZORNIK_WIN_BUILD (default build-win) and WZORNIK_HOST_BUILD (default build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source_dir=$PWD
win_build="${WZORNIK_WIN_BUILD:-build-win}"
host_build="${WZORNIK_HOST_BUILD:-build}"
tests="${WZORNIK_WIN_TESTS:-ON}"
jobs="${WZORNIK_JOBS:-$(nproc)}"
export QT_MINGW_JOBS="$jobs"

tools/install-deps.sh

echo "-- Qt for MinGW"
qt=$(tools/windows/qt-mingw.sh | tail -n 1)
echo "   $qt"
echo "-- GoogleTest for MinGW"
gtest=$(tools/windows/googletest-mingw.sh | tail -n 1)
echo "   $gtest"
echo "-- muparser for MinGW"
muparser=$(tools/windows/muparser-mingw.sh | tail -n 1)
echo "   $muparser"

echo "-- host wzornik-pack in $host_build"
if [ ! -f "$host_build/CMakeCache.txt" ]; then
    cmake -S . -B "$host_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$host_build" -j "$jobs" --target wzornik-pack
pack=$(find "$host_build/content/tools/pack" -maxdepth 1 -name wzornik-pack -type f | head -n 1)
[ -x "$pack" ] || { echo "no wzornik-pack in $host_build" >&2; exit 1; }

echo "-- cross build in $win_build"
# A build made against another Qt keeps that Qt's paths in its cache: it starts again.
if [ -f "$win_build/qt-prefix.txt" ] && [ "$(cat "$win_build/qt-prefix.txt")" != "$qt" ]; then
    rm -rf "$win_build"
fi
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
emulator="$source_dir/tools/windows/wine.sh;--prefix;$source_dir/$win_build/wine-prefix"
for dir in "$qt/bin" "$gcc_dir" /usr/x86_64-w64-mingw32/lib; do emulator+=";--path;$dir"; done
# Release, without debug info: the package strips it anyway, and it made the build a fifth
# slower and fourteen times larger. The content's authoring tools are the Linux build's: they
# run by hand, on Linux.
cmake -S . -B "$win_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/tools/windows/mingw-program-toolchain.cmake" \
    -DCMAKE_FIND_ROOT_PATH="$qt;$gtest;$muparser;/usr/x86_64-w64-mingw32" \
    -DCMAKE_PREFIX_PATH="$qt;$gtest;$muparser" -Dmuparser_DIR="$muparser/lib/cmake/muparser" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DWZORNIK_HOST_PACK="$source_dir/$pack" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
    -DWZORNIK_TESTS="$tests" -DWZORNIK_BENCH=OFF -DWZORNIK_AUTHORING_TOOLS=OFF >/dev/null
cmake --build "$win_build" -j "$jobs"
# Where the tests' DLLs are, for tests/windows.
printf '%s\n' "$qt" >"$win_build/qt-prefix.txt"

echo "-- deploying into $win_build/deploy/Wzornik"
deploy="$win_build/deploy/Wzornik"
tools/windows/deploy.sh "$win_build/Wzornik.exe" "$qt" "$deploy" >/dev/null
cp LICENSE "$deploy/LICENSE.txt"

version=$(sed -n 's/^project(Wzornik VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip="$win_build/Wzornik-$version-win64.zip"
rm -f "$zip"
(cd "$win_build/deploy" && python3 -m zipfile -c "../$(basename "$zip")" Wzornik)
echo "   $zip"

echo "-- installer"
packaging/windows/make-installer.sh "$deploy" "$win_build/Wzornik-$version-setup.exe"
echo "   $win_build/Wzornik-$version-setup.exe"
