#!/usr/bin/env bash
# Plays a sign-in script against a real game server on loopback (started here, on a scratch
# database) or, with "none", against an address where nothing listens. With a TEXT, the
# server's race history (GET /players/gethistoryrace) must contain it after the script.
#   register_login.sh GASPOL GASPOL_SERVER SCRIPT WORKDIR [server|none] [TEXT]
set -euo pipefail
gaspol="$1" server="$2" script="$3" work="$4" mode="${5:-server}" history="${6:-}"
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
if [ -n "$history" ]; then
  # One plain HTTP/1.1 request through bash's own TCP device (no HTTP client is needed).
  port="${url##*:}"
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'GET /players/gethistoryrace HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3
  answer="$(cat <&3)"
  exec 3<&-
  echo "race history: ${answer##*$'\r\n\r\n'}"
  case "$answer" in
    *"$history"*) ;;
    *) echo "the server's race history lacks \"$history\"" >&2; exit 1 ;;
  esac
fi
