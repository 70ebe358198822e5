#!/usr/bin/env bash
# Runs every fuzz target for a short time, two at a time, each from the seeds its seed writer
# makes, and prints the number of inputs each ran. Builds nothing: the targets must already be
# built in the fuzz build folder (tools/test.sh fuzz does that).
# Usage: tools/fuzz.sh <fuzz build folder>      e.g. tools/fuzz.sh build/fuzz
# FUZZ_JOBS sets how many run at once (default 2); FUZZ_SCALE multiplies every run's time.
# A target that finds a fault leaves its input in <fuzz build folder>/fuzz-artifacts and makes
# the exit status non-zero.
set -uo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 <fuzz build folder>" >&2
  exit 2
fi
bin=$1/tests/fuzz
jobs=${FUZZ_JOBS:-2}
scale=${FUZZ_SCALE:-1}

# target, seconds, seed writer with its arguments. The archive reader gets the longest: its inputs
# are the largest and its paths the deepest. Together they take about 45 s on two cores.
targets=(
  "game_index 16 make_fuzz_seeds"
  "game_version 8 make_version_seeds"
  "key_values 8 make_text_seeds key_values"
  "reloaded_settings 6 make_text_seeds reloaded_settings"
  "app_config 6 make_text_seeds app_config"
  "mod_config 6 make_text_seeds mod_config"
  "picker_settings 8 make_text_seeds picker_settings"
  "presets 8 make_text_seeds presets"
  "applied_record 6 make_text_seeds applied_record"
  "share_code 8 make_text_seeds share_code"
)

for entry in "${targets[@]}"; do
  read -r name _ seeder _ <<<"$entry"
  for program in "fuzz_$name" "$seeder"; do
    if [ ! -x "$bin/$program" ]; then
      echo "fuzz.sh: $bin/$program is not built" >&2
      exit 2
    fi
  done
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=$1/fuzz-artifacts
mkdir -p "$artifacts"

run_target() {  # name seconds seeder args...
  local name=$1 seconds=$2
  shift 2
  local corpus=$work/$name
  mkdir -p "$corpus"
  if ! "$bin/$1" "${@:2}" "$corpus" >"$work/$name.seeds.log" 2>&1; then
    echo "seed writer failed" >"$work/$name.status"
    return
  fi
  local status=0
  "$bin/fuzz_$name" -max_total_time=$((seconds * scale)) -print_final_stats=1 -timeout=10 \
    -artifact_prefix="$artifacts/$name-" "$corpus" >"$work/$name.log" 2>&1 || status=$?
  echo "$status" >"$work/$name.status"
}

started=$SECONDS
for entry in "${targets[@]}"; do
  # shellcheck disable=SC2086  # the entry's words are the arguments
  run_target $entry &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
done
wait

failed=0
for entry in "${targets[@]}"; do
  read -r name seconds _ <<<"$entry"
  status=$(cat "$work/$name.status" 2>/dev/null || echo "did not run")
  runs=$(grep -m1 -oE 'stat::number_of_executed_units: [0-9]+' "$work/$name.log" 2>/dev/null | grep -oE '[0-9]+$')
  if [ "$status" = 0 ]; then
    printf '%-24s %10s runs in %s s\n' "fuzz_$name" "${runs:-?}" "$((seconds * scale))"
  else
    failed=1
    printf '%-24s FAILED (%s)\n' "fuzz_$name" "$status"
    tail -n 40 "$work/$name.log" 2>/dev/null || cat "$work/$name.seeds.log"
    echo "  the input that failed is in $artifacts (run fuzz_$name on it to see the fault again)"
  fi
done
echo "fuzzing took $((SECONDS - started)) s"
exit "$failed"
