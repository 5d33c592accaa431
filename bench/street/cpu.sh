#!/usr/bin/env bash
# The whole street race of run.sh, measured in CPU time (user + system of the process) instead
# of wall time: on a machine shared with other work the wall clock counts the waiting too. Reports
# each run's game seconds over its CPU seconds, and the median of those figures.
#
#   bench/street/cpu.sh BUILD_DIR [SEEDS] [DRIVER]
set -euo pipefail
build="${1:?usage: cpu.sh BUILD_DIR [SEEDS] [DRIVER]}"
seeds="${2:-10}"
driver="${3:-good}"
gaspol="$build/app/gaspol"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GASPOL_CREDENTIALS=file

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
: > "$work/ratios"
for seed in $(seq "$seeds"); do
  /usr/bin/time -f "%U %S" -o "$work/time" "$gaspol" race --mode streetrace --driver "$driver" --balloon skip \
    --nickname Budi --seed "$seed" --profile-dir "$work/profile-$seed" > "$work/result.json" 2> "$work/err" \
    || { cat "$work/err" >&2; exit 1; }
  game=$(sed -n 's/.*"game_seconds":\([0-9.e+-]*\).*/\1/p' "$work/result.json")
  cpu=$(awk '{print $1 + $2}' "$work/time")
  ratio=$(awk -v g="$game" -v c="$cpu" 'BEGIN {print g / c}')
  printf 'seed %2d: %6.1f s of game in %5.2f s of CPU: %5.0fx\n' "$seed" "$game" "$cpu" "$ratio"
  echo "$ratio" >> "$work/ratios"
done
printf 'median %.0fx game seconds per CPU second over %s seeds (driver %s)\n' "$(median < "$work/ratios")" "$seeds" "$driver"
