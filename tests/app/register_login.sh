#!/usr/bin/env bash
# Plays a sign-in script against a real game server on loopback (started here, on a scratch
# database) or, with "none", against an address where nothing listens.
#   register_login.sh GASPOL GASPOL_SERVER SCRIPT WORKDIR [none]
set -euo pipefail
gaspol="$1" server="$2" script="$3" work="$4" mode="${5:-server}"
rm -rf "$work" && mkdir -p "$work"
if [ "$mode" = none ]; then
  url="http://127.0.0.1:9"  # the discard port: nothing answers
else
  "$server" --listen 127.0.0.1:0 --db "sqlite:$work/server.db" --access-log off --password-cost minimum 2>"$work/server.err" &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do grep -q "listening on" "$work/server.err" 2>/dev/null && break; sleep 0.1; done
  url="http://$(sed -n 's/.*listening on \(127.0.0.1:[0-9]*\).*/\1/p' "$work/server.err")"
fi
GASPOL_CREDENTIALS=file "$gaspol" --headless --server "$url" --profile-dir "$work/profile" --script "$script"
