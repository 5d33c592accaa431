#!/usr/bin/env bash
# The game server behind nginx with the repository's site config (server/deploy/nginx.conf):
# a sign-up, login, race report and race history round through nginx, a client's own
# X-Forwarded-For replaced by nginx, and nginx's body limit. nginx runs on a free loopback
# port with its own prefix, pid and log files in a temporary folder (as "nobody" when the
# test runs as root). Exits 77 (skipped) when nginx is not installed.
#
#   nginx_front.sh SITE_CONF GASPOL_SERVER
set -euo pipefail
site="${1:?usage: nginx_front.sh SITE_CONF GASPOL_SERVER}"
server="${2:?usage: nginx_front.sh SITE_CONF GASPOL_SERVER}"

nginx_bin="$(command -v nginx || true)"
[ -z "$nginx_bin" ] && [ -x /usr/sbin/nginx ] && nginx_bin=/usr/sbin/nginx
if [ -z "$nginx_bin" ]; then
  echo "SKIPPED: nginx is not installed (scripts/setup installs it from scripts/packages/server.txt)"
  exit 77
fi

work="$(mktemp -d)"
server_pid=""
cleanup() {
  [ -f "$work/nginx/nginx.pid" ] && kill "$(cat "$work/nginx/nginx.pid")" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- nginx error log"; cat "$work/nginx/error.log" 2>/dev/null || true
  echo "--- server log"; cat "$work/server.err" 2>/dev/null || true
  exit 1
}

"$server" --listen 127.0.0.1:0 --db "sqlite:$work/server.db" --password-cost minimum \
  --trust-forwarded-for --connections-per-address 0 --access-log "$work/access.log" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 100); do grep -q "listening on" "$work/server.err" 2>/dev/null && break; sleep 0.1; done
server_port="$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$work/server.err")"
[ -n "$server_port" ] || fail "the server did not start"

# nginx's prefix: the site config with this run's ports, inside a main config of our own.
mkdir -p "$work/nginx"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$work/nginx"
  chmod 755 "$work"
  as_user=(runuser -u nobody --)
fi

start_nginx() {
  local port="$1"
  sed -e "s/server 127.0.0.1:3000;/server 127.0.0.1:$server_port;/" -e "s/listen 80;/listen 127.0.0.1:$port;/" \
    "$site" >"$work/nginx/site.conf"
  cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 256; }
http {
  access_log $work/nginx/access.log;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  include $work/nginx/site.conf;
}
CONF
  "${as_user[@]}" "$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" 2>>"$work/nginx/start.err"
}

port=""
for _ in 1 2 3 4 5; do
  candidate=$((20000 + RANDOM % 20000))
  if start_nginx "$candidate"; then port="$candidate"; break; fi
done
[ -n "$port" ] || { cat "$work/nginx/start.err"; fail "nginx did not start"; }
base="http://127.0.0.1:$port"
for _ in $(seq 50); do curl -s -o /dev/null "$base/healthz" && break; sleep 0.1; done

form=(-H "Content-Type: application/x-www-form-urlencoded")
signup="$(curl -s "${form[@]}" -d "email=budi%40example.com&password=rahasia99&name=Budi" "$base/players/signup")"
[ "$signup" = '{"data":[],"success":true}' ] || fail "sign-up through nginx answered: $signup"

login="$(curl -s "${form[@]}" -H "X-Forwarded-For: 198.51.100.7" \
  -d "email=budi%40example.com&password=rahasia99" "$base/players/login")"
user_id="$(sed -n 's/.*"user_id":\([0-9]*\).*/\1/p' <<<"$login")"
token="$(sed -n 's/.*"token":"\([0-9a-f]*\)".*/\1/p' <<<"$login")"
[ -n "$user_id" ] && [ "$user_id" -gt 0 ] && [ -n "$token" ] || fail "login through nginx answered: $login"

report="$(curl -s "${form[@]}" -d "user_id=$user_id&event=race&data=win&token=$token" "$base/players/history")"
[ "$report" = '{"success":true}' ] || fail "race report through nginx answered: $report"
history="$(curl -s "$base/players/gethistoryrace")"
[ "$history" = '{"result":"Budi menang"}' ] || fail "race history through nginx answered: $history"

# The server saw nginx's view of the client (127.0.0.1), never the address the client claimed.
grep -q " 127.0.0.1 POST /players/login 200" "$work/access.log" || fail "no login line from 127.0.0.1 in the access log"
if grep -q "198.51.100.7" "$work/access.log"; then fail "the client's own X-Forwarded-For reached the server"; fi

big="$(head -c 17000 /dev/zero | tr '\0' x)"
status="$(curl -s -o /dev/null -w '%{http_code}' "${form[@]}" --data-binary "data=$big" "$base/players/history")"
[ "$status" = 413 ] || fail "a 17 kB body answered $status, not 413"

echo "PASS: sign-up, login, race report and history through nginx on port $port"
