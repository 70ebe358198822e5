#!/usr/bin/env bash
# Real-window check: starts Vantrell in a prepared mod folder on the current X display (run it
# under xvfb-run, or through tools/with-wine.sh for Vantrell.exe), saves a screenshot of the
# window at its initial size, clicks "Apply Picks" through the window system and checks that the
# settings file appears, the tables are rewritten and the status line changes. Then the share
# codes go through the system's clipboard, read and written with xclip (GLFW's X11 clipboard
# natively, Wine's bridge to the X clipboard for Vantrell.exe): "Copy code" must give the code of
# the selection shown, and a code put there from outside must load after "Paste code" and Enter.
# Usage: tools/gui-check.sh <Vantrell executable> <native build dir with the fixture tools> [scale]
# With scale 2 the display reports 192 dpi (Xft.dpi natively, LogPixels under Wine) and the
# screenshots are named window-<name>-x2.
set -euo pipefail
exe=$(realpath "$1")
tools_build=$(realpath "$2")
scale=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  # -noreset: the display keeps the dpi set below after xprop has gone.
  exec xvfb-run -a -s "-noreset -screen 0 2800x2000x24" "$0" "$@"
fi

work=$(mktemp -d)
pid=""
restore_dpi() { :; }
trap 'kill "$pid" 2>/dev/null || true; restore_dpi; rm -rf "$work"' EXIT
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
dpi=$((96 * scale))
suffix=""
if [ "$scale" != 1 ]; then
  suffix="-x$scale"
  if [ "$name" = windows ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    restore_dpi() { wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1 || true; }
  else
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi: $dpi"
    restore_dpi() { xprop -root -remove RESOURCE_MANAGER 2>/dev/null || true; }
  fi
fi
# Only the game path is given; discovery finds nothing else here.
printf '{"game_path": "%s", "picks": [{"sigil": "Aegis V+", "sub": "Cascade"}]}' \
  "$(printf '%s' "$game_exe" | sed 's/\\/\\\\/g')" >"$mod/picker_settings.json"

artifacts="$root/build/artifacts"
mkdir -p "$artifacts"
start_window() {
  "${run[@]}" >"$work/out.log" 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 1 60); do
    window=$(xdotool search --onlyvisible --name '^Vantrell$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 1
  done
  [ -n "$window" ] || { echo "gui-check($name$suffix): the window did not appear"; cat "$work/out.log"; exit 1; }
  sleep 3
}
start_window
shot="$artifacts/window-$name$suffix.png"
import -window "$window" "$shot"
echo "gui-check($name$suffix): screenshot at $shot ($(identify -format '%wx%h' "$shot"))"

# Make the whole column visible, then find and click the button.
xdotool windowsize "$window" $((700 * scale)) $((1000 * scale))
sleep 2
import -window "$window" -depth 8 "$work/before.ppm"
rm -f "$mod/picker_settings.json"
read -r x y < <(python3 "$root/tools/find_button.py" apply "$work/before.ppm" "$scale")
xdotool mousemove --window "$window" "$x" "$y" click 1
for _ in $(seq 1 30); do
  [ -f "$mod/picker_settings.json" ] && break
  sleep 1
done
[ -f "$mod/picker_settings.json" ] || { echo "gui-check($name$suffix): clicking Apply Picks wrote no settings file"; exit 1; }
for table in gacha_lot gacha_rate_group gem gacha skill_lot skill_type_lot gem_rare gem_mix_success; do
  [ -s "$mod/GBFR/data/system/table/$table.tbl" ] || { echo "gui-check($name$suffix): $table.tbl missing"; exit 1; }
done
grep -q '"Aegis V+"' "$mod/picker_settings.json" || { echo "gui-check($name$suffix): the settings file lost the pick"; exit 1; }
sleep 2
xdotool mousemove --window "$window" 1 1
sleep 1
import -window "$window" -depth 8 "$work/after.ppm"
if cmp -s "$work/before.ppm" "$work/after.ppm"; then
  echo "gui-check($name$suffix): the window did not change after the click"; exit 1
fi
import -window "$window" "$artifacts/window-$name$suffix-applied.png"

# The codes, worked out from their format: "VT1-" and base64url of flags, picks, pins and CRC-16.
# Aegis V+ with Cascade, sigils only (the selection above):
aegis_code=VT1-BgHamSOcAdzs8gVBig
# Stronghold V+ with a random 2nd trait, wrightstones too:
stronghold_code=VT1-AAE2uOvUv94
click_code_button() {  # copy: "Copy code", paste: "Paste code"
  import -window "$window" -depth 8 "$work/row.ppm"
  read -r x y < <(python3 "$root/tools/find_button.py" "$1" "$work/row.ppm" "$scale")
  xdotool mousemove --window "$window" "$x" "$y" click 1
  sleep 1
  xdotool mousemove --window "$window" 1 1
  sleep 1
}
clipboard() { xclip -selection clipboard -o 2>/dev/null || true; }
click_code_button copy
copied=$(clipboard)
[ "$copied" = "$aegis_code" ] || { echo "gui-check($name$suffix): \"Copy code\" put \"$copied\" on the clipboard, not $aegis_code"; exit 1; }
# xclip stays in the background to hand the text out until another program takes the clipboard.
printf '%s\n' "$stronghold_code" | xclip -selection clipboard -i
rm -f "$mod/picker_settings.json"
click_code_button paste
import -window "$window" "$artifacts/window-$name$suffix-paste.png"
# Natively Enter loads the code. Under Wine, without a window manager, keys reach the window only
# now and then, so the dialog's "Load" is clicked instead.
if [ "$name" = windows ]; then
  import -window "$window" -depth 8 "$work/dialog.ppm"
  read -r x y < <(python3 "$root/tools/find_button.py" load "$work/dialog.ppm" "$scale")
  xdotool mousemove --window "$window" "$x" "$y" click 1
else
  xdotool key Return
fi
for _ in $(seq 1 30); do
  [ -f "$mod/picker_settings.json" ] && break
  sleep 1
done
grep -q '"Stronghold V+"' "$mod/picker_settings.json" 2>/dev/null ||
  { echo "gui-check($name$suffix): the pasted code was not loaded and saved"; exit 1; }
click_code_button copy
copied=$(clipboard)
[ "$copied" = "$stronghold_code" ] ||
  { echo "gui-check($name$suffix): after loading $stronghold_code, \"Copy code\" gave \"$copied\""; exit 1; }
import -window "$window" "$artifacts/window-$name$suffix-pasted.png"

# Picks by keyboard. "+ Add unique sigils" brings the new pick's editor into view with its sigil
# list open and the filter taking the keys; Enter takes the first match, Escape closes the editor
# with the sigil it had when added (War Elemental+, the first free one) and saves.
# Held for a moment: ImGui 1.86 sees a key only if a frame runs while it is down.
# The window is given the keyboard first: without a window manager (Wine) it may not have it.
press() {
  xdotool windowfocus "$window" 2>/dev/null || true
  xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"
}
settings_has() { grep -q "\"$1\"" "$mod/picker_settings.json" 2>/dev/null; }
wait_for_settings() {
  for _ in $(seq 1 20); do
    [ -f "$mod/picker_settings.json" ] && break
    sleep 0.25
  done
  [ -f "$mod/picker_settings.json" ] || { echo "gui-check($name$suffix): $1 saved nothing"; exit 1; }
}
import -window "$window" -depth 8 "$work/picks.ppm"
read -r x y < <(python3 "$root/tools/find_button.py" add "$work/picks.ppm" "$scale")
xdotool mousemove --window "$window" "$x" "$y" click 1
sleep 0.5
xdotool mousemove --window "$window" 1 1
sleep 0.5
import -window "$window" "$artifacts/window-$name$suffix-added.png"
xdotool windowfocus "$window" 2>/dev/null || true
xdotool type --delay 30 alpha
press Return
sleep 0.3
rm -f "$mod/picker_settings.json"
press Escape
wait_for_settings "Escape in the editor"
settings_has "War Elemental+" && ! settings_has "Alpha+" ||
  { echo "gui-check($name$suffix): Escape did not put back the added pick's sigil"; cat "$mod/picker_settings.json"; exit 1; }
# The focus is on the card's "Edit"; Tab outlines its "Remove", Enter removes the pick and the
# status line offers "Undo". The focus stays where the card was (on "Add"); Escape lets go of it,
# and Shift+Tab then reaches "Undo" (the page's last item) and Enter presses it.
press Tab
sleep 0.3
import -window "$window" "$artifacts/window-$name$suffix-focus.png"
rm -f "$mod/picker_settings.json"
press Return
wait_for_settings "Remove"
sleep 0.3
! settings_has "War Elemental+" || { echo "gui-check($name$suffix): Enter on Remove did not remove the pick"; exit 1; }
import -window "$window" "$artifacts/window-$name$suffix-undo.png"
rm -f "$mod/picker_settings.json"
press Escape
sleep 0.3
press shift+Tab
sleep 0.3
press Return
wait_for_settings "Undo"
settings_has "War Elemental+" || { echo "gui-check($name$suffix): Undo did not put the pick back"; exit 1; }

# The trait filter of gacha mode, grouped by pool, at the foot of the page: a second start with a
# gacha selection that leaves out three traits, scrolled down with the wheel.
kill "$pid"
wait "$pid" 2>/dev/null || true
for _ in $(seq 1 20); do
  xdotool search --onlyvisible --name '^Vantrell$' >/dev/null 2>&1 || break
  sleep 0.5
done
printf '{"game_path": "%s", "gacha_mode": true, "gacha_pool": ["Aegis V+", "Alpha+"], "gacha_traits_excluded": ["ATK", "HP", "Stun Power"]}' \
  "$(printf '%s' "$game_exe" | sed 's/\\/\\\\/g')" >"$mod/picker_settings.json"
start_window
xdotool mousemove --window "$window" $((300 * scale)) $((400 * scale))
for _ in $(seq 1 40); do xdotool click 5; done
sleep 1
import -window "$window" "$artifacts/window-$name$suffix-traits.png"
echo "gui-check($name$suffix): passed"
