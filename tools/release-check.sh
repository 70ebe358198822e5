#!/usr/bin/env bash
# Checks the release archive the way a player uses it: unpacked into a Reloaded-II Mods folder,
# `Vantrell.exe --apply` under Wine against a synthetic game folder must exit 0 and write the same
# tables the native build writes for the same settings; the shipped ModConfig.json must equal
# what a first start writes; the executable may import only Windows system libraries.
# Usage: tools/release-check.sh <archive.zip> <native build dir>
set -euo pipefail
archive=$(realpath "$1")
native=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "release-check: $*" >&2; exit 1; }

mkdir -p "$work/Mods" "$work/native-mod"
(cd "$work/Mods" && cmake -E tar xf "$archive")
mod="$work/Mods/gbfr.vantrell"
for f in Vantrell.exe README.txt ModConfig.json; do [ -f "$mod/$f" ] || fail "$f is not in the archive"; done
[ "$(ls -A "$mod" | wc -l)" -eq 3 ] || fail "the archive holds more than the three files: $(ls -A "$mod")"

# Imports: system DLLs only.
imports=$(x86_64-w64-mingw32-objdump -p "$mod/Vantrell.exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
for dll in $imports; do
  case $dll in
    kernel32.dll|user32.dll|gdi32.dll|opengl32.dll|shell32.dll|ole32.dll|oleaut32.dll|comdlg32.dll|advapi32.dll|msvcrt.dll|uuid.dll|shlwapi.dll|api-ms-win-*) ;;
    *) fail "Vantrell.exe imports a non-system library: $dll" ;;
  esac
done
echo "release-check: imports: $(echo $imports)"
echo "release-check: Vantrell.exe size: $(stat -c %s "$mod/Vantrell.exe") bytes"

# The shipped manifest equals what a first start writes (the native program, same code).
cp "$native/src/Vantrell" "$work/native-mod/"
(cd "$work/native-mod" && HOME="$work" APPDATA= ./Vantrell --apply) || true
cmp "$mod/ModConfig.json" "$work/native-mod/ModConfig.json" || fail "ModConfig.json differs from a first start's"

# Same settings, native and Windows: identical tables.
"$native/tests/make_game_folder" "$work/game"
settings='{"gacha_mode": true, "gacha_pool": ["Aegis V+", "War Elemental+", "Immortal Shell+"], "gacha_traits_excluded": ["ATK", "HP"], "picks": [], "sigil_only": false, "game_path": "%s"}'
printf "$settings" "$work/game/granblue_fantasy_relink.exe" >"$work/native-mod/picker_settings.json"
(cd "$work/native-mod" && ./Vantrell --apply) || fail "the native --apply failed"
win_game=$("$root/tools/with-wine.sh" winepath -w "$work/game/granblue_fantasy_relink.exe" | tr -d '\r')
printf "$settings" "$(printf '%s' "$win_game" | sed 's/\\/\\\\/g')" >"$mod/picker_settings.json"
"$root/tools/with-wine.sh" sh -c "cd '$mod' && wine ./Vantrell.exe --apply" || fail "Vantrell.exe --apply exited with status $?"
for table in gacha_lot gacha_rate_group gem gacha skill_lot skill_type_lot gem_rare gem_mix_success; do
  cmp "$mod/GBFR/data/system/table/$table.tbl" "$work/native-mod/GBFR/data/system/table/$table.tbl" \
    || fail "$table.tbl differs between the Windows and the native program"
done
echo "release-check: passed"
