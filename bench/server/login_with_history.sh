#!/usr/bin/env bash
# Other routes during a login flood: POST /players/history with 64 connections alone, then the
# same at the same time as 500 connections of logins (login.lua) against the same server, with
# the production password cost. Prints both rates of the shared run: a login flood should leave
# the history posts their workers, so their rate falls only by the cores the hashes take.
#
#   bench/server/login_with_history.sh BUILD_DIR [SECONDS] [COST]
#
# GASPOL_BENCH_SERVER names another gaspol-server binary (an earlier build, to compare).
set -euo pipefail
build="${1:?usage: login_with_history.sh BUILD_DIR [SECONDS] [COST]}"
seconds="${2:-10}"
cost="${3:-standard}"
server="${GASPOL_BENCH_SERVER:-$build/server/gaspol-server}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

. "$here/server_rig.sh"
start_server "$server" "$work/err" --db "sqlite:$work/bench.db" --rate-limit 0 --access-log off \
  --password-cost "$cost" --race-result-spacing 0 --connections-per-address 0
sign_up_riders "$work/riders"
history() {
  wrk -t2 -c64 -d"${seconds}s" --latency -s "$here/history.lua" "$base/players/history" -- "$work/riders" |
    grep -E "Requests/sec|percentiles_ms|non2xx" | sed 's/^/history: /'
}

echo "== POST /players/history alone, 64 connections, ${seconds}s; load average $(cut -d' ' -f1-3 /proc/loadavg)"
history
echo "== POST /players/history, 64 connections, beside POST /players/login, cost $cost, 500 connections, ${seconds}s; load average $(cut -d' ' -f1-3 /proc/loadavg)"
# The logins start first and end after the history run, so it sees the flood throughout.
wrk -t4 -c500 -d"$((seconds + 1))s" --timeout 30s --latency -s "$here/login.lua" "$base/players/login" |
  grep -E "Requests/sec|percentiles_ms|non2xx" | sed 's/^/login: /' >"$work/login" &
logins=$!
sleep 0.5
history
wait "$logins"
cat "$work/login"
