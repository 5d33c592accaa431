#!/usr/bin/env bash
# Cold start of the game to its title screen: a new process each run, timed from the program's
# start to the end of the title scene's first frame (the game logs "title screen up after N
# ms"). Headless always; in a window too when a display is there (run it under xvfb-run with
# LIBGL_ALWAYS_SOFTWARE=1 for the figure bench/README.md keeps).
#
# Beside it, the whole process timed from outside (fork, exec, the loader, the run, the exit)
# for the headless title and for an empty program built the same way (bench_empty_process),
# the floor any start has on this machine.
#
#   bench/startup/run.sh BUILD_DIR [RUNS]
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [RUNS]}"
runs="${2:-20}"
gaspol="$build/app/gaspol"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GASPOL_CREDENTIALS=file

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
measure() {  # label, then the gaspol arguments; a fresh profile each run, or the same one
  local label="$1" fresh="$2"; shift 2
  : > "$work/times"
  for i in $(seq "$runs"); do
    local profile="$work/profile"
    if [ "$fresh" = fresh ]; then profile="$work/profile-$i"; fi
    "$gaspol" "$@" --profile-dir "$profile" > /dev/null 2> "$work/err" || { cat "$work/err" >&2; exit 1; }
    sed -n 's/.*title screen up after \([0-9.]*\) ms.*/\1/p' "$work/err" | head -1 >> "$work/times"
  done
  printf '%-44s median %6.1f ms over %s runs\n' "$label" "$(median < "$work/times")" "$runs"
}

# Whole processes from outside: wall milliseconds from before the fork to after the exit.
measure_process() {  # label, then the command
  local label="$1"; shift
  : > "$work/times"
  for i in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null 2>&1 || { echo "$label: failed" >&2; exit 1; }
    end=$(date +%s%N)
    echo "$(( (end - start) / 1000 ))" | awk '{print $1 / 1000}' >> "$work/times"
  done
  printf '%-44s median %6.1f ms over %s runs\n' "$label" "$(median < "$work/times")" "$runs"
}

# A known player: the profile an offline sign-up leaves.
for key in "email Budi" "name Budi" "user_id 1234567890" "score 1500"; do
  "$gaspol" profile set $key --profile-dir "$work/profile" > /dev/null
done
measure "headless, first start (new profile)" fresh --headless --frames 1
measure "headless, a known player" same --headless --frames 1
measure_process "process: empty program" "$build/bench/bench_empty_process"
measure_process "process: headless title, a known player" "$gaspol" --headless --frames 1 --profile-dir "$work/profile"
if [ -n "${DISPLAY:-}" ]; then
  measure "window, first start (new profile)" fresh --frames 2
  measure "window, a known player" same --frames 2
fi
