#!/usr/bin/env bash
# Builds and runs every test suite: native, native with ASan+UBSan, and the Windows build under
# Wine; then the real-window checks under Xvfb, the release archive and a short fuzzing run.
# Usage: tools/test.sh            (everything)
#        tools/test.sh native     (only the native build and its tests; likewise asan, windows, gui,
#                                  release, fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
phases=${*:-native asan windows gui release fuzz}

passed=0
failed=0
# Runs ctest and adds its counts to the totals printed at the end.
run_ctest() {
  local log
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  rm -f "$log"
  if [ -n "$line" ]; then
    local bad total
    bad=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    total=$(echo "$line" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
}

configure_and_build() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

for phase in $phases; do
  echo "=== $phase ==="
  case $phase in
    native)
      configure_and_build build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo
      run_ctest ctest --test-dir build/native --output-on-failure -j "$jobs"
      ;;
    asan)
      configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DVANTRELL_SANITIZE=ON -DVANTRELL_BENCH=OFF
      ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_ctest ctest --test-dir build/asan --output-on-failure -j "$jobs"
      ;;
    windows)
      configure_and_build build/windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DVANTRELL_BENCH=OFF
      run_ctest tools/with-wine.sh ctest --test-dir build/windows --output-on-failure -j 1
      ;;
    gui)
      tools/gui-check.sh build/native/src/Vantrell build/native
      tools/with-wine.sh tools/gui-check.sh build/windows/src/Vantrell.exe build/native
      ;;
    release)
      tools/release.sh build/windows
      tools/release-check.sh "$(ls dist/Vantrell-*.zip | head -n 1)" build/native
      ;;
    fuzz)
      cmake -S "$root" -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DVANTRELL_FUZZ=ON -DVANTRELL_BENCH=OFF >/dev/null
      cmake --build build/fuzz -j "$jobs" --target fuzz_game_index make_fuzz_seeds
      corpus=$(mktemp -d)
      build/fuzz/tests/fuzz/make_fuzz_seeds "$corpus" >/dev/null
      echo "fuzzing the archive index and chunk reader for 60 s"
      build/fuzz/tests/fuzz/fuzz_game_index -max_total_time=60 -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
      rm -rf "$corpus"
      ;;
    *) echo "unknown phase: $phase" >&2; exit 2 ;;
  esac
done
echo "all suites: $passed passed, $failed failed"
