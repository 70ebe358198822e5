#!/usr/bin/env bash
# Runs a command inside a private Wine prefix under a virtual display. Wine's service processes
# are started first (wineboot) so they never hold the output pipe of the command open.
set -euo pipefail
cd "$(dirname "$0")/.."
# tools/test.sh may give one in a memory-backed folder.
export WINEPREFIX="${WINEPREFIX:-$(pwd)/build/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
# Room for the window at display scale 2 (1320 x 1520 pixels).
exec xvfb-run -a -s "-screen 0 2800x2000x24" sh -ec '
  wineserver -p
  trap "wineserver -k" EXIT
  wine wineboot >/dev/null 2>&1 </dev/null
  "$@"
' with-wine "$@"
