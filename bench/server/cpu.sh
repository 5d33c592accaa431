#!/usr/bin/env bash
# Where a history post's time goes: CPU or waiting. Runs POST /players/history (history.lua,
# 64 connections) against gaspol-server on SQLite, then against bench_bare_server, and prints
# for each server, besides wrk's rate and latencies, the server's CPU time (user and system,
# from /proc over the wrk run) per request and its context switches (voluntary and not, summed
# over its threads) per request, and the machine's idle share of the run (/proc/stat), since
# wrk runs on the same cores.
#
#   bench/server/cpu.sh BUILD_DIR [SECONDS] [ROUNDS]
#
# ROUNDS (default 1) repeats the pair. GASPOL_BENCH_SERVER names another gaspol-server binary
# (an earlier build, to alternate with); GASPOL_BENCH_THREADS sets --threads for both (80).
set -euo pipefail
build="${1:?usage: cpu.sh BUILD_DIR [SECONDS] [ROUNDS]}"
seconds="${2:-10}"
rounds="${3:-1}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
server="${GASPOL_BENCH_SERVER:-$build/server/gaspol-server}"
bare="$build/bench/bench_bare_server"
threads="${GASPOL_BENCH_THREADS:-80}"
work="$(mktemp -d)"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
. "$here/server_rig.sh"
ticks="$(getconf CLK_TCK)"

# CPU ticks (user + system) of every thread of PID, and its context switches.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
idle_and_total() { awk '/^cpu / { t = 0; for (i = 2; i <= NF; ++i) t += $i; print $5 + $6, t }' /proc/stat; }

# measure LABEL URL: one wrk run against $pid with the counters around it.
measure() {
  local label="$1" url="$2"
  local c0 s0 c1 s1 i0 t0 i1 t1 out rate requests
  c0="$(cpu_ticks "$pid")"; s0="$(switches "$pid")"; read -r i0 t0 < <(idle_and_total)
  out="$(wrk -t4 -c64 -d"${seconds}s" --latency -s "$here/history.lua" "$url" -- "$work/riders")"
  c1="$(cpu_ticks "$pid")"; s1="$(switches "$pid")"; read -r i1 t1 < <(idle_and_total)
  requests="$(awk '/requests in/ { print $1 }' <<<"$out")"
  rate="$(awk '/Requests\/sec/ { print $2 }' <<<"$out")"
  echo "== $label: POST /players/history, 64 connections, ${seconds}s; load average $(cut -d' ' -f1-3 /proc/loadavg)"
  grep -E "percentiles_ms|non2xx" <<<"$out"
  awk -v r="$rate" -v n="$requests" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v hz="$ticks" \
      -v idle=$((i1 - i0)) -v total=$((t1 - t0)) 'BEGIN {
    printf "rate=%s/s cpu_us_per_request=%.1f cores=%.2f switches_per_request=%.2f machine_idle=%.0f%%\n",
      r, c / hz * 1e6 / n, c / hz / ('"$seconds"'), s / n, 100 * idle / total }'
}

for round in $(seq "$rounds"); do
  start_server "$server" "$work/err" --db "sqlite:$work/bench$round.db" --rate-limit 0 --access-log off \
    --threads "$threads" --password-cost minimum --race-result-spacing 0 --connections-per-address 0
  sign_up_riders "$work/riders"
  measure "gaspol-server ($server)" "$base/players/history"
  kill -TERM "$pid"; wait "$pid" || true

  rm -f "$work/bare_port"
  "$bare" "$work/bare_port" "$threads" 2>"$work/bare_err" &
  pid=$!
  for _ in $(seq 100); do [ -s "$work/bare_port" ] && break; sleep 0.1; done
  measure "bare cpp-httplib" "http://127.0.0.1:$(cat "$work/bare_port")/players/history"
  kill -TERM "$pid"; wait "$pid" || true
done
