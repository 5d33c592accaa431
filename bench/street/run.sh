#!/usr/bin/env bash
# A whole street race headless, as a whole process: `gaspol race --mode streetrace` from the
# program's start to its printed result (sign-up, the lobby's entry, the street road with its
# traffic and disturbances, three bots on the road AI, the player on the road autopilot, the
# result settled), one new process and profile per seed. Reports each run's game seconds (scene
# load to the settled result) over its wall seconds, and the median of those figures.
#
#   bench/street/run.sh BUILD_DIR [SEEDS] [DRIVER]
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [SEEDS] [DRIVER]}"
seeds="${2:-10}"
driver="${3:-good}"
gaspol="$build/app/gaspol"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GASPOL_CREDENTIALS=file

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
: > "$work/ratios"
for seed in $(seq "$seeds"); do
  start=$(date +%s.%N)
  "$gaspol" race --mode streetrace --driver "$driver" --balloon skip --nickname Budi --seed "$seed" \
    --profile-dir "$work/profile-$seed" > "$work/result.json" 2> "$work/err" || { cat "$work/err" >&2; exit 1; }
  end=$(date +%s.%N)
  game=$(sed -n 's/.*"game_seconds":\([0-9.e+-]*\).*/\1/p' "$work/result.json")
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')
  ratio=$(awk -v g="$game" -v w="$wall" 'BEGIN {print g / w}')
  printf 'seed %2d: %6.1f s of game in %5.2f s: %5.0fx real time\n' "$seed" "$game" "$wall" "$ratio"
  echo "$ratio" >> "$work/ratios"
done
printf 'median %.0fx real time over %s seeds (driver %s)\n' "$(median < "$work/ratios")" "$seeds" "$driver"
