#!/usr/bin/env bash
# Builds the Windows release and packs the mod folder a player unpacks into Reloaded-II's Mods
# folder: dist/Vantrell-<version>.zip holding gbfr.vantrell/{Vantrell.exe, README.txt, ModConfig.json}.
# ModConfig.json is written by the built program itself on its first start in the staging folder.
# Usage: tools/release.sh [Windows build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
# A Release build of the Windows tree; tools/test.sh hands in the one its tests already built.
build=${1:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVANTRELL_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target Vantrell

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
