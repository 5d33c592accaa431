#!/usr/bin/env bash
# Logins and sign-ups under load: 500 connections at once for SECONDS each, against a server with
# the production password cost. First logins with the right password (login.lua), then sign-ups
# of new accounts (signup.lua); each prints wrk's rate and latencies and the server's peak
# resident memory so far (VmHWM), which the bound on password hashes in flight keeps flat.
#
#   bench/server/login_memory.sh BUILD_DIR [SECONDS] [COST] [HASH_SLOTS]
#
# COST is --password-cost (default standard); HASH_SLOTS is --hash-slots (default: the cores).
# GASPOL_BENCH_SERVER names another gaspol-server binary (an earlier build, to compare).
set -euo pipefail
build="${1:?usage: login_memory.sh BUILD_DIR [SECONDS] [COST] [HASH_SLOTS]}"
seconds="${2:-10}"
cost="${3:-standard}"
slots=()
[ -n "${4:-}" ] && slots=(--hash-slots "$4")
server="${GASPOL_BENCH_SERVER:-$build/server/gaspol-server}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

. "$here/server_rig.sh"
start_server "$server" "$work/err" --db "sqlite:$work/bench.db" --rate-limit 0 --access-log off \
  --password-cost "$cost" "${slots[@]}" --connections-per-address 0
sign_up_riders
memory() { grep "$1" "/proc/$pid/status" | awk '{print $2/1024 " MiB"}'; }

echo "== POST /players/login, cost $cost, 500 connections, ${seconds}s; load average $(cut -d' ' -f1-3 /proc/loadavg); resident before: $(memory VmRSS)"
wrk -t4 -c500 -d"${seconds}s" --timeout 30s --latency -s "$here/login.lua" "$base/players/login" |
  grep -E "Requests/sec|percentiles_ms|non2xx"
echo "peak resident memory: $(memory VmHWM)"

# wrk stops with up to 500 logins still queued in the server (it hashes them though their
# connections have closed); one more login waits behind them, so sign-ups start on an idle server.
drained="$(curl -s -o /dev/null -w '%{time_total}' --max-time 120 -d "email=rider1%40bench.local&password=bench-pass" "$base/players/login")"
echo "(the logins left queued took ${drained}s to finish)"

echo "== POST /players/signup (new accounts), cost $cost, 500 connections, ${seconds}s; load average $(cut -d' ' -f1-3 /proc/loadavg)"
GASPOL_BENCH_RUN="$$-$(date +%s)" wrk -t4 -c500 -d"${seconds}s" --timeout 30s --latency -s "$here/signup.lua" \
  "$base/players/signup" | grep -E "Requests/sec|percentiles_ms|non2xx"
echo "peak resident memory: $(memory VmHWM)"
