#!/usr/bin/env bash
# Real-window check: starts Vantrell in a prepared mod folder on the current X display (run it
# under xvfb-run, or through tools/with-wine.sh for Vantrell.exe), saves a screenshot of the
# window at its initial size, clicks "Apply Picks" through the window system and checks that the
# settings file appears, the tables are rewritten and the status line changes.
# Usage: tools/gui-check.sh <Vantrell executable> <native build dir with the fixture tools>
set -euo pipefail
exe=$(realpath "$1")
tools_build=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mod="$work/mods/gbfr.vantrell"
mkdir -p "$mod"
cp "$exe" "$mod/"
"$tools_build/tests/make_game_folder" "$work/game"
game_exe="$work/game/granblue_fantasy_relink.exe"
name=native
run=("$mod/$(basename "$exe")")
case "$exe" in
  *.exe)
    name=windows
    game_exe=$(winepath -w "$game_exe")
    run=(wine "$mod/$(basename "$exe")")
    ;;
esac
# Only the game path is given; discovery finds nothing else here.
printf '{"game_path": "%s", "picks": [{"sigil": "Aegis V+", "sub": "Cascade"}]}' \
  "$(printf '%s' "$game_exe" | sed 's/\\/\\\\/g')" >"$mod/picker_settings.json"

artifacts="$root/build/artifacts"
mkdir -p "$artifacts"
"${run[@]}" >"$work/out.log" 2>&1 &
pid=$!

window=""
for _ in $(seq 1 60); do
  window=$(xdotool search --onlyvisible --name '^Vantrell$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 1
done
[ -n "$window" ] || { echo "gui-check($name): the window did not appear"; cat "$work/out.log"; exit 1; }
sleep 3
import -window "$window" "$artifacts/window-$name.png"
echo "gui-check($name): screenshot at $artifacts/window-$name.png ($(identify -format '%wx%h' "$artifacts/window-$name.png"))"

# Make the whole column visible, then find and click the button.
xdotool windowsize "$window" 700 1000
sleep 2
import -window "$window" -depth 8 "$work/before.ppm"
rm -f "$mod/picker_settings.json"
read -r x y < <(python3 "$root/tools/find_apply_button.py" "$work/before.ppm")
xdotool mousemove --window "$window" "$x" "$y" click 1
for _ in $(seq 1 30); do
  [ -f "$mod/picker_settings.json" ] && break
  sleep 1
done
[ -f "$mod/picker_settings.json" ] || { echo "gui-check($name): clicking Apply Picks wrote no settings file"; exit 1; }
for table in gacha_lot gacha_rate_group gem gacha skill_lot skill_type_lot gem_rare gem_mix_success; do
  [ -s "$mod/GBFR/data/system/table/$table.tbl" ] || { echo "gui-check($name): $table.tbl missing"; exit 1; }
done
grep -q '"Aegis V+"' "$mod/picker_settings.json" || { echo "gui-check($name): the settings file lost the pick"; exit 1; }
sleep 2
xdotool mousemove --window "$window" 1 1
sleep 1
import -window "$window" -depth 8 "$work/after.ppm"
if cmp -s "$work/before.ppm" "$work/after.ppm"; then
  echo "gui-check($name): the window did not change after the click"; exit 1
fi
import -window "$window" "$artifacts/window-$name-applied.png"
echo "gui-check($name): passed"
