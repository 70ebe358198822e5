#!/usr/bin/env bash
# Checks the release archives the way a player uses them: unpacked into a Reloaded-II Mods folder,
# `Vantrell.exe --apply` under Wine (and the Linux `Vantrell --apply`) against a synthetic game
# folder must exit 0 and write the same tables the native build writes for the same settings; the
# shipped ModConfig.json must equal what a first start writes; the Windows executable may import
# only Windows system libraries, the Linux one only the C library, OpenGL and X11, with no symbol
# of a glibc newer than 2.35; the Linux window opens and applies under Xvfb.
# Usage: tools/release-check.sh <archive.zip> <native build dir> [<linux archive.tar.gz>]
set -euo pipefail
archive=$(realpath "$1")
native=$(realpath "$2")
linux_archive=${3:+$(realpath "$3")}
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
echo "release-check: Windows archive passed"
[ -n "$linux_archive" ] || exit 0

# --- the Linux archive ---
mkdir -p "$work/LinuxMods" "$work/linux-game-settings"
(cd "$work/LinuxMods" && tar xzf "$linux_archive")
lmod="$work/LinuxMods/gbfr.vantrell"
for f in Vantrell README.txt ModConfig.json; do [ -f "$lmod/$f" ] || fail "$f is not in the Linux archive"; done
[ "$(ls -A "$lmod" | wc -l)" -eq 3 ] || fail "the Linux archive holds more than the three files: $(ls -A "$lmod")"
[ -x "$lmod/Vantrell" ] || fail "the Linux program lost its executable bit"
cmp "$lmod/ModConfig.json" "$work/native-mod/ModConfig.json" || fail "the Linux ModConfig.json differs from a first start's"

# Shared libraries: the C library, OpenGL and X11 only; nothing of the C++ runtime.
needed=$(objdump -p "$lmod/Vantrell" | sed -n 's/^\s*NEEDED\s*//p' | sort -u)
for lib in $needed; do
  case $lib in
    libc.so.6|libm.so.6|libdl.so.2|libpthread.so.0|librt.so.1|ld-linux-x86-64.so.2) ;;
    libOpenGL.so.0|libGL.so.1|libGLX.so.0|libX11.so.6|libxcb.so.1) ;;
    *) fail "the Linux program needs a library a player may not have: $lib" ;;
  esac
done
symbols=$(objdump -T "$lmod/Vantrell")
# No pipe into a reader that stops early (grep -q, head): pipefail would take the writer's SIGPIPE
# for a failure.
if grep -E 'GLIBCXX_|CXXABI_' <<<"$symbols" >/dev/null; then fail "the Linux program needs the shared C++ runtime"; fi
# Players' systems, not this machine, set the ceiling: glibc 2.35 is Ubuntu 22.04 LTS and the
# systems built on it. Every symbol above it is named, with the version it needs.
ceiling=2.35
newest=$(echo "$symbols" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -u -V | tail -n 1)
too_new=$(echo "$symbols" | awk -v ceiling="$ceiling" '
  function newer(v, c,   a, b, i) {
    split(v, a, "."); split(c, b, ".")
    for (i = 1; i <= 3; i++) { if (a[i] + 0 != b[i] + 0) return a[i] + 0 > b[i] + 0 }
    return 0
  }
  match($0, /GLIBC_[0-9.]+/) {
    version = substr($0, RSTART + 6, RLENGTH - 6)
    if (newer(version, ceiling)) printf "%s (GLIBC_%s) ", $NF, version
  }')
[ -z "$too_new" ] || fail "the Linux program needs a glibc newer than $ceiling, which Ubuntu 22.04 and its derivatives lack: $too_new"
echo "release-check: Linux libraries: $(echo $needed); newest glibc symbol $newest (ceiling $ceiling)"
echo "release-check: Vantrell (Linux) size: $(stat -c %s "$lmod/Vantrell") bytes"

# Headless, the same tables as the native build.
printf "$settings" "$work/game/granblue_fantasy_relink.exe" >"$lmod/picker_settings.json"
(cd "$lmod" && HOME="$work" APPDATA= ./Vantrell --apply) || fail "the Linux --apply exited with status $?"
for table in gacha_lot gacha_rate_group gem gacha skill_lot skill_type_lot gem_rare gem_mix_success; do
  cmp "$lmod/GBFR/data/system/table/$table.tbl" "$work/native-mod/GBFR/data/system/table/$table.tbl" \
    || fail "$table.tbl differs between the Linux release and the native program"
done

# A headless run loads no window library: the window system part is loaded when a window opens,
# and libm, which only drawing needs, the first time something is drawn.
loaded=$( (cd "$lmod" && HOME="$work" APPDATA= LD_DEBUG=libs ./Vantrell --apply 2>&1 >/dev/null) \
  | sed -n 's/.*calling init: //p' || true)
if grep -E 'libX11|libxcb|libGL|libOpenGL|libEGL|libglfw|vantrell-window|libm\.so' <<<"$loaded" >/dev/null; then
  fail "a headless run loads a window library: $(echo $loaded)"
fi
echo "release-check: a headless run loads: $(echo $loaded)"

# The window, in a fresh folder under Xvfb: it opens, applies on a click and says so.
"$root/tools/gui-check.sh" "$lmod/Vantrell" "$native" 1 || fail "the Linux window check failed"
echo "release-check: passed"
