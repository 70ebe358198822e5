#!/usr/bin/env bash
# Checks the formatting and the layering (tools/check-layers.py), then builds and runs every test
# suite: native, native with ASan+UBSan, and the Windows build under Wine; then the real-window
# checks under Xvfb, the release archive and a short fuzzing run. Every phase runs even when an
# earlier one failed; each phase's wall and processor time and the test totals over all of them
# come last, and the exit status is non-zero when anything failed.
# Usage: tools/test.sh            (everything)
#        tools/test.sh native     (only the native build and its tests; likewise format, asan,
#                                  windows, gui, release, fuzz)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${JOBS:-$(nproc)}
phases=${*:-format native asan windows gui release fuzz}

passed=0
failed=0
failed_phases=()
# Runs ctest and adds its counts to the totals printed at the end; returns ctest's status.
run_ctest() {
  local log status
  log=$(mktemp)
  # Phases run under -e: take the status here so the counts are kept when tests fail.
  status=0
  "$@" 2>&1 | tee "$log" || status=$?
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
  rm -f "$log"
  if [ -n "$line" ]; then
    local bad total
    bad=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    total=$(echo "$line" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    echo "$passed $failed" >"$counts"
  fi
  return "$status"
}

# The checks need line tables (for the sanitizers' reports and a debugger's backtrace), not full
# debug information: -g1 compiles about a third faster and links far smaller objects.
with_line_tables=(-DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)

configure_and_build() {  # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# One phase; runs with -e in a subshell so its first failing step ends just this phase.
run_phase() {
  case $1 in
    format)
      git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
      python3 tools/check-layers.py
      ;;
    native)
      # Linked as the Linux release is (the C++ runtime, GLFW and LZ4 inside the program), so that
      # the tests run the program players get and the release phase packs this build.
      configure_and_build build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRELL_STATIC_LINUX=ON \
        "${with_line_tables[@]}"
      run_ctest ctest --test-dir build/native --output-on-failure -j "$jobs"
      ;;
    asan)
      # Clang, not GCC: the native and Windows builds already compile with GCC, and Clang compiles
      # the sanitized build in half the time.
      configure_and_build build/asan -DCMAKE_BUILD_TYPE=Debug -DVANTRELL_SANITIZE=ON -DVANTRELL_BENCH=OFF \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${with_line_tables[@]}"
      # One process per test program, not per test: a sanitizer build's start costs a tenth of a
      # second, and ctest would start one for each of the 700 tests.
      ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_ctest python3 tools/run-test-programs.py build/asan/tests
      ;;
    windows)
      configure_and_build build/windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DVANTRELL_BENCH=OFF
      # One Wine process per test program, not per test: each start under Wine costs a second.
      run_ctest tools/with-wine.sh python3 tools/run-test-programs.py build/windows/tests wine
      ;;
    gui)
      # The native program and the Windows one under Wine each on their own virtual display, side
      # by side; each lane's lines are printed when it ends.
      native_log=$(mktemp) wine_log=$(mktemp)
      # (&& and not a loop: under || a subshell does not stop at its first failure.)
      { tools/gui-check.sh build/native/src/Vantrell build/native 1 &&
        tools/gui-check.sh build/native/src/Vantrell build/native 2; } >"$native_log" 2>&1 &
      native_lane=$!
      # xvfb-run -a takes the first display without a lock file: two started at once can pick the
      # same one. The native lane's display is up within a second.
      sleep 3
      wine_status=0
      { tools/with-wine.sh tools/gui-check.sh build/windows/src/Vantrell.exe build/native 1 &&
        tools/with-wine.sh tools/gui-check.sh build/windows/src/Vantrell.exe build/native 2; } \
        >"$wine_log" 2>&1 || wine_status=$?
      native_status=0
      wait "$native_lane" || native_status=$?
      cat "$native_log" "$wine_log"
      rm -f "$native_log" "$wine_log"
      [ "$native_status" -eq 0 ] && [ "$wine_status" -eq 0 ]
      ;;
    release)
      tools/release.sh build/windows build/native
      tools/release-check.sh "$(ls dist/Vantrell-*.zip | head -n 1)" build/native \
        "$(ls dist/Vantrell-*-linux-x86_64.tar.gz | head -n 1)"
      ;;
    fuzz)
      cmake -S "$root" -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DVANTRELL_FUZZ=ON -DVANTRELL_BENCH=OFF "${with_line_tables[@]}" >/dev/null
      cmake --build build/fuzz -j "$jobs" --target fuzz_all
      tools/fuzz.sh build/fuzz
      ;;
    *) echo "unknown phase: $1" >&2; return 2 ;;
  esac
}

# Processor time of this shell's finished children, in clock ticks (user + system).
children_cpu() { awk '{ print $16 + $17 }' /proc/$$/stat; }
ticks=$(getconf CLK_TCK)
timings=()

# The tests make many small folders and flush what they write, as the program does; on a disk each
# flush waits for the device, and the kill tests' hundreds of runs spent most of their time there.
# In a memory-backed folder the flushes cost nothing and every test sees the same files (no test
# cuts the power). Used when the machine has one with room that allows running programs (the tests
# run copies of the program from their folders); otherwise the usual temporary folder.
scratch=""
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(stat -f -c %T /dev/shm)" = tmpfs ] &&
  [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -ge $((4 * 1024 * 1024)) ] &&
  scratch=$(mktemp -d /dev/shm/vantrell-tests.XXXXXX); then
  printf '#!/bin/sh\nexit 0\n' >"$scratch/probe"
  chmod +x "$scratch/probe"
  if "$scratch/probe" 2>/dev/null; then
    rm -f "$scratch/probe"
    export TMPDIR=$scratch
    # Wine's own temporary folder is inside its prefix.
    export WINEPREFIX=$scratch/wineprefix
    echo "temporary files in $scratch"
  else
    rm -rf "$scratch"
    scratch=""
  fi
fi

counts=$(mktemp)
trap 'rm -f "$counts"; [ -z "$scratch" ] || rm -rf "$scratch"' EXIT
start_all=$(date +%s)
for phase in $phases; do
  echo "=== $phase ==="
  start=$(date +%s)
  cpu_start=$(children_cpu)
  # The subshell passes its test counts back through a file.
  (
    set -e
    run_phase "$phase"
  )
  status=$?
  timings+=("$(printf '%-8s %5d s wall %6d s processor' "$phase" $(($(date +%s) - start)) \
    $((($(children_cpu) - cpu_start) / ticks)))")
  if [ -s "$counts" ]; then
    read -r passed failed <"$counts"
    : >"$counts"
  fi
  if [ "$status" -ne 0 ]; then
    echo "=== $phase FAILED (status $status) ==="
    failed_phases+=("$phase")
  fi
done
echo "time per phase:"
printf '  %s\n' "${timings[@]}"
echo "  all      $(($(date +%s) - start_all)) s wall"
echo "all suites: $passed passed, $failed failed"
if [ "${#failed_phases[@]}" -gt 0 ]; then
  echo "failed phases: ${failed_phases[*]}"
  exit 1
fi
