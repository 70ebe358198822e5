#!/usr/bin/env bash
# Builds the native program and starts it. The folder holding the executable is the mod folder,
# so it writes ModConfig.json, its settings and the tables into build/native/src.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j "${JOBS:-$(nproc)}" --target Vantrell
exec build/native/src/Vantrell "$@"
