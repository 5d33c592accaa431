#!/usr/bin/env bash
# A whole liar race headless, as a whole process: `gaspol race --mode liar` from the program's
# start (the loader included) to its printed result, a new process and profile per seed. Reports
# each run's game seconds over its wall seconds and the median of those figures; with a second
# build, runs the two alternately, seed by seed, so both see the same load.
#
#   bench/race/run.sh BUILD_DIR [SEEDS] [OTHER_BUILD_DIR]
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [SEEDS] [OTHER_BUILD_DIR]}"
seeds="${2:-20}"
other="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GASPOL_CREDENTIALS=file

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
race() {  # build, seed, the file for its ratios and walls
  local dir="$1" seed="$2" out="$3" start end game wall
  start=$(date +%s.%N)
  "$dir/app/gaspol" race --mode liar --motor 0 --driver good --balloon take --nickname Budi --seed "$seed" \
    --profile-dir "$work/profile-$seed-$RANDOM" > "$work/result.json" 2> "$work/err" || { cat "$work/err" >&2; exit 1; }
  end=$(date +%s.%N)
  game=$(sed -n 's/.*"game_seconds":\([0-9.e+-]*\).*/\1/p' "$work/result.json")
  wall=$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')
  echo "$(awk -v g="$game" -v w="$wall" 'BEGIN {print g / w}') $(awk -v w="$wall" 'BEGIN {print w * 1000}')" >> "$out"
}
report() {  # label, the file of ratios and walls
  printf '%-40s median %5.0fx real time, %6.1f ms a race, over %s seeds\n' "$1" \
    "$(cut -d' ' -f1 "$2" | median)" "$(cut -d' ' -f2 "$2" | median)" "$seeds"
}
: > "$work/this"
: > "$work/other"
for seed in $(seq "$seeds"); do
  race "$build" "$seed" "$work/this"
  if [ -n "$other" ]; then race "$other" "$seed" "$work/other"; fi
done
report "$build" "$work/this"
if [ -n "$other" ]; then report "$other" "$work/other"; fi
