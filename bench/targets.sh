#!/usr/bin/env bash
# Every speed target's benchmark with its baseline, one after the other, for the table in
# bench/README.md ("The speed targets"). Each figure's baseline comes from the same run: the
# empty program beside the process figures, bare Bullet beside the physics step, the bare
# cpp-httplib server beside the server's. Run it on an idle machine: the software renderer
# and the server benchmarks take every core, so anything else running moves the figures.
#
#   bench/targets.sh BUILD_DIR [SECONDS]     (SECONDS: each wrk run, default 10)
#
# Needs xvfb-run and wrk (scripts/packages); takes about ten minutes.
set -euo pipefail
build="$(cd "${1:?usage: targets.sh BUILD_DIR [SECONDS]}" && pwd)"
seconds="${2:-10}"
here="$(cd "$(dirname "$0")" && pwd)"
export GASPOL_CREDENTIALS=file

section() { printf '\n== %s (%s, load average %s)\n' "$1" "$(date -u +%H:%M:%S)" "$(cut -d' ' -f1-3 /proc/loadavg)"; }
in_window() { xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 "$@"; }
frame_figure() {  # the benchmark's result line, without the log lines the game prints
    grep -E '^BM_' | sed -E 's/ +/ /g'
}

section "a liar race as a process (>= 400x), the empty program beside it"
"$here/race/run.sh" "$build" 20
"$here/startup/run.sh" "$build" 10 | grep -E 'empty program|headless title'

section "a street race as a process (>= 200x)"
"$here/street/run.sh" "$build" 10 | tail -1
"$here/street/cpu.sh" "$build" 6 | tail -1

section "the physics layer against bare Bullet (<= 1.3x)"
# Interleaved repetitions: on a shared or virtual machine one benchmark's run can land in a
# slow minute and the other's in a fast one; taken in turns, both see the same minutes.
"$build/bench/bench_physics" --benchmark_filter=BM_StreetStep --benchmark_repetitions=12 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true 2>/dev/null \
    | grep -E 'median|_cv' | sed -E 's/ +/ /g'

section "the race frame at level 5 (< 8 ms) and the street frame (< 12 ms)"
GASPOL_BENCH_QUALITY=5 in_window "$build/bench/bench_race_frame" 2>/dev/null | frame_figure
GASPOL_BENCH_QUALITY=5 in_window "$build/bench/bench_street_frame" 2>/dev/null | frame_figure

section "the title in a window (< 300 ms) and headless (< 20 ms as a process)"
in_window "$here/startup/run.sh" "$build" 10

section "history posts (>= 0.8x bare, p99 < 5 ms) and rankings reads (>= 0.9x bare)"
"$here/server/run.sh" "$build" "$seconds" | grep -E '^==|Requests/sec|percentiles|non2xx'

section "logins and sign-ups (>= 150/s each, peak memory < 512 MB)"
"$here/server/login_memory.sh" "$build" "$seconds" | grep -E '^==|Requests/sec|percentiles|non2xx|peak|VmHWM'
