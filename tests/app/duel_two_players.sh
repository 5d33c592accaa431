#!/usr/bin/env bash
# A betting duel between two game processes on one game server (started here, on a scratch
# database): two accounts registered one after the other (Budi, then Sari), each given 9000
# coins, then both play scripts/duel_player.txt at the same time. With "window" they run in
# windows (under the caller's X display) and the first writes WORKDIR/budi/duel.png.
#   duel_two_players.sh GASPOL GASPOL_SERVER SCRIPTS_DIR WORKDIR [headless|window]
set -euo pipefail
gaspol="$(realpath "$1")" server="$2" scripts="$(realpath "$3")" work="$(realpath -m "$4")" mode="${5:-headless}"
rm -rf "$work" && mkdir -p "$work"
"$server" --listen 127.0.0.1:0 --db "sqlite:$work/server.db" --access-log off --password-cost minimum 2>"$work/server.err" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do grep -q "listening on" "$work/server.err" 2>/dev/null && break; sleep 0.1; done
url="http://$(sed -n 's/.*listening on \(127.0.0.1:[0-9]*\).*/\1/p' "$work/server.err")"
export GASPOL_CREDENTIALS=file
flag=--headless
[ "$mode" = window ] && flag=""
for rider in budi sari; do
  mkdir -p "$work/$rider"
  name="$(tr '[:lower:]' '[:upper:]' <<<"${rider:0:1}")${rider:1}"
  printf 'type inputNickNameField %s\n' "$name" | cat - "$scripts/duel_register.txt" >"$work/$rider/register.txt"
  "$gaspol" --headless --server "$url" --profile-dir "$work/$rider/profile" --script "$work/$rider/register.txt" \
    >"$work/$rider/register.log" 2>&1
  "$gaspol" --profile-dir "$work/$rider/profile" profile set score 9000 >/dev/null
done
pids=()
for rider in budi sari; do
  (cd "$work/$rider" && exec "$gaspol" $flag --server "$url" --profile-dir "$work/$rider/profile" \
     --script "$scripts/duel_player.txt" >"$work/$rider/duel.log" 2>&1) &
  pids+=($!)
done
status=0
for i in 0 1; do wait "${pids[$i]}" || status=1; done
for rider in budi sari; do
  echo "== $rider"
  grep -E "script|MainGila|failed|gagal" "$work/$rider/duel.log" | tail -n 8 || true
done
exit "$status"
