# Sourced by the load scripts here: start a gaspol-server on a free loopback port and sign up
# its 30 riders (rider1..rider30@bench.local, password "bench-pass", as login.lua expects).

# start_server SERVER ERR_FILE ARGUMENTS...: sets pid and base (http://127.0.0.1:PORT).
start_server() {
  local binary="$1" err="$2"
  shift 2
  "$binary" --listen 127.0.0.1:0 "$@" 2>"$err" &
  pid=$!
  for _ in $(seq 100); do grep -q "listening on" "$err" 2>/dev/null && break; sleep 0.1; done
  base="http://127.0.0.1:$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$err")"
}

# sign_up_riders [RIDERS_FILE]: with a file, each rider also signs in and the file gets a line
# "USER_ID TOKEN" a rider (what history.lua sends).
sign_up_riders() {
  local riders="${1:-}" i record id token
  [ -n "$riders" ] && : >"$riders"
  for i in $(seq 30); do
    curl -s -o /dev/null -d "email=rider$i%40bench.local&password=bench-pass&name=Rider$i" "$base/players/signup"
    [ -z "$riders" ] && continue
    record="$(curl -s -d "email=rider$i%40bench.local&password=bench-pass" "$base/players/login")"
    id="$(grep -o '"user_id": *[0-9]*' <<<"$record" | grep -o '[0-9]*$')"
    token="$(grep -o '"token": *"[0-9a-f]*"' <<<"$record" | grep -o '[0-9a-f]*"$' | tr -d '"')"
    echo "$id $token" >>"$riders"
  done
}
