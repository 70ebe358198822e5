#!/usr/bin/env bash
# Builds the releases and packs the mod folder a player unpacks into Reloaded-II's Mods folder:
# dist/Vantrell-<version>.zip holding gbfr.vantrell/{Vantrell.exe, README.txt, ModConfig.json} for
# Windows, and dist/Vantrell-<version>-linux-x86_64.tar.gz holding gbfr.vantrell/{Vantrell,
# README.txt, ModConfig.json} for Linux and the Steam Deck (both programs may share one folder).
# ModConfig.json is written by each built program itself on its first start in a staging folder.
# Usage: tools/release.sh [Windows build dir] [Linux release build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# A Release build of the Windows tree; tools/test.sh hands in the one its tests already built.
build=${1:-build/release}
linux_build=${2:-build/linux-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVANTRELL_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target Vantrell
# Linux: everything but the C library, OpenGL and X11 linked in. tools/test.sh hands in its native
# build, configured that way for its tests; any other folder gets a release build of its own.
if ! grep -qx 'VANTRELL_STATIC_LINUX:BOOL=ON' "$linux_build/CMakeCache.txt" 2>/dev/null; then
  cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTRELL_STATIC_LINUX=ON \
    -DVANTRELL_TESTS=OFF -DVANTRELL_BENCH=OFF >/dev/null
fi
cmake --build "$linux_build" -j "${JOBS:-$(nproc)}" --target Vantrell

version=$(sed -n 's/^project(Vantrell VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage="$root/dist/stage"
mod="$stage/gbfr.vantrell"
rm -rf "$stage"
mkdir -p "$mod"
cp "$build/src/Vantrell.exe" "$mod/"
cp release/README.txt "$mod/README.txt"

# A headless run in an empty folder writes the manifest. It finds no game here, so it writes no
# tables and no settings and exits 1; anything else it left behind (but its run log and its lock
# file) fails the check below.
tools/with-wine.sh sh -c "cd '$mod' && wine ./Vantrell.exe --apply" || true
# That run's own log and the lock file its apply held: every player's first run makes fresh ones.
rm -f "$mod/Vantrell.log" "$mod/vantrell.lock"
[ -f "$mod/ModConfig.json" ] || { echo "release: the program wrote no ModConfig.json" >&2; exit 1; }
extra=$(cd "$mod" && ls -A | grep -v -x -e Vantrell.exe -e README.txt -e ModConfig.json || true)
[ -z "$extra" ] || { echo "release: unexpected files in the mod folder: $extra" >&2; exit 1; }

archive="$root/dist/Vantrell-$version.zip"
rm -f "$archive"
(cd "$stage" && cmake -E tar cf "$archive" --format=zip gbfr.vantrell)
echo "release: $archive"
echo "release: Vantrell.exe is $(stat -c %s "$mod/Vantrell.exe") bytes"

# The Linux archive: the same folder with the Linux program, its manifest written the same way.
rm -rf "$stage"
mkdir -p "$mod"
# A build with line tables (the tests') ships without them.
strip -o "$mod/Vantrell" "$linux_build/src/Vantrell"
chmod 755 "$mod/Vantrell"
cp release/README.txt "$mod/README.txt"
(cd "$mod" && HOME="$stage" APPDATA= ./Vantrell --apply >/dev/null 2>&1) || true
rm -f "$mod/Vantrell.log" "$mod/vantrell.lock"
[ -f "$mod/ModConfig.json" ] || { echo "release: the Linux program wrote no ModConfig.json" >&2; exit 1; }
extra=$(cd "$mod" && ls -A | grep -v -x -e Vantrell -e README.txt -e ModConfig.json || true)
[ -z "$extra" ] || { echo "release: unexpected files in the Linux mod folder: $extra" >&2; exit 1; }
linux_archive="$root/dist/Vantrell-$version-linux-x86_64.tar.gz"
rm -f "$linux_archive"
# tar keeps the program's executable bit; the owner is nobody's in particular.
(cd "$stage" && tar --owner=0 --group=0 --numeric-owner -czf "$linux_archive" gbfr.vantrell)
echo "release: $linux_archive"
echo "release: Vantrell (Linux) is $(stat -c %s "$mod/Vantrell") bytes"
