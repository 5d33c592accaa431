#!/usr/bin/env bash
# Load test of gaspol-server on loopback with wrk: POST /players/history and GET /players/ at
# 64 connections, on SQLite and (when a PostgreSQL URL is given) on PostgreSQL.
#
#   bench/server/run.sh BUILD_DIR [SECONDS] [postgresql://...]
#
# Starts its own server on 127.0.0.1 with a scratch database, 30 registered riders (each signs
# in once; the history posts carry each account's session token), no rate limit, no access log,
# no spacing between an account's race results and no cap on connections per address (wrk's 64
# connections all come from 127.0.0.1); every run is bounded by SECONDS (default 10) per figure.
# On SQLite it also samples the size of the write-ahead log every 20 ms during the history run
# and prints the largest. First it measures bench_bare_server, plain cpp-httplib with the same
# thread count and socket settings and handlers that do nothing, so each figure has its ceiling
# from the same run beside it.
set -euo pipefail
build="${1:?usage: run.sh BUILD_DIR [SECONDS] [POSTGRES_URL]}"
seconds="${2:-10}"
pg_url="${3:-}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
server="$build/server/gaspol-server"
work="$(mktemp -d)"
bare="$build/bench/bench_bare_server"
threads="${GASPOL_BENCH_THREADS:-80}"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT
. "$here/server_rig.sh"

run_bare() {
  "$bare" "$work/bare_port" "$threads" 2>"$work/bare_err" &
  pid=$!
  for _ in $(seq 100); do [ -s "$work/bare_port" ] && break; sleep 0.1; done
  local base="http://127.0.0.1:$(cat "$work/bare_port")"
  echo "== bare cpp-httplib: POST /players/history, 64 connections, ${seconds}s"
  wrk -t4 -c64 -d"${seconds}s" --latency -s "$here/history.lua" "$base/players/history" -- "$work/riders" \
    | grep -E "Requests/sec|percentiles_ms|non2xx"
  echo "== bare cpp-httplib: GET /players/, 64 connections, ${seconds}s"
  wrk -t4 -c64 -d"${seconds}s" --latency -s "$here/rankings.lua" "$base/players/" | grep -E "Requests/sec|percentiles_ms|non2xx"
  kill -TERM "$pid"; wait "$pid" || true
}

run_on() {
  local db="$1" label="$2"
  start_server "$server" "$work/err" --db "$db" --rate-limit 0 --access-log off --threads "$threads" \
    --password-cost minimum --race-result-spacing 0 --connections-per-address 0
  # The login answers each account's id and a session token; history.lua sends both.
  sign_up_riders "$work/riders"
  echo "== $label: POST /players/history, 64 connections, ${seconds}s"
  local wal="${db#sqlite:}-wal" sampler=""
  if [ "$db" != "${db#sqlite:}" ]; then
    (largest=0; while :; do size=$(stat -c %s "$wal" 2>/dev/null || echo 0)
       [ "$size" -gt "$largest" ] && largest=$size && echo "$largest" >"$work/wal_max"; sleep 0.02; done) &
    sampler=$!
  fi
  wrk -t4 -c64 -d"${seconds}s" --latency -s "$here/history.lua" "$base/players/history" -- "$work/riders" | grep -E "Requests/sec|percentiles_ms|non2xx"
  if [ -n "$sampler" ]; then
    kill "$sampler"; wait "$sampler" 2>/dev/null || true
    echo "largest write-ahead log: $(( $(cat "$work/wal_max" 2>/dev/null || echo 0) / 1048576 )) MiB"
  fi
  echo "== $label: GET /players/, 64 connections, ${seconds}s"
  wrk -t4 -c64 -d"${seconds}s" --latency -s "$here/rankings.lua" "$base/players/" | grep -E "Requests/sec|percentiles_ms|non2xx"
  kill -TERM "$pid"; wait "$pid" || true
}

run_on "sqlite:$work/bench.db" "SQLite"
run_bare
if [ -n "$pg_url" ]; then run_on "$pg_url" "PostgreSQL"; fi
