#!/usr/bin/env bash
# Logins under load: 500 connections logging in at once for SECONDS, against a server with the
# production password cost. Prints wrk's rate and latencies and the server's peak resident
# memory (VmHWM), which the bound on password hashes in flight keeps flat.
#
#   bench/server/login_memory.sh BUILD_DIR [SECONDS] [COST] [HASH_SLOTS]
#
# COST is --password-cost (default standard); HASH_SLOTS is --hash-slots (default: the cores).
set -euo pipefail
build="${1:?usage: login_memory.sh BUILD_DIR [SECONDS] [COST] [HASH_SLOTS]}"
seconds="${2:-10}"
cost="${3:-standard}"
slots=()
[ -n "${4:-}" ] && slots=(--hash-slots "$4")
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'kill "${pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

"$build/server/gaspol-server" --listen 127.0.0.1:0 --db "sqlite:$work/bench.db" --rate-limit 0 --access-log off \
  --password-cost "$cost" "${slots[@]}" --connections-per-address 0 2>"$work/err" &
pid=$!
for _ in $(seq 100); do grep -q "listening on" "$work/err" 2>/dev/null && break; sleep 0.1; done
port="$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$work/err")"
base="http://127.0.0.1:$port"
for i in $(seq 30); do
  curl -s -o /dev/null -d "email=rider$i%40bench.local&password=bench-pass&name=Rider$i" "$base/players/signup"
done
echo "== POST /players/login, cost $cost, 500 connections, ${seconds}s; resident before: $(grep VmRSS /proc/$pid/status | awk '{print $2/1024 " MiB"}')"
wrk -t4 -c500 -d"${seconds}s" --timeout 30s --latency -s "$here/login.lua" "$base/players/login" |
  grep -E "Requests/sec|percentiles_ms|non2xx"
echo "peak resident memory: $(grep VmHWM /proc/$pid/status | awk '{print $2/1024 " MiB"}')"
