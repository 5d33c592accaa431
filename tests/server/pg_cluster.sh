#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL cluster for the server tests.
#
#   pg_cluster.sh start DIR   initdb into a fresh temporary folder, start it on a free loopback
#                             port, write the admin connection URL to DIR/url ("missing" when
#                             PostgreSQL is not installed: the tests then skip and say why)
#   pg_cluster.sh stop DIR    stop the cluster and remove its folder
#
# initdb refuses to run as root, so as root the cluster belongs to the user "nobody"; its
# folder is made under the system's temporary folder, which that user can reach.
set -euo pipefail
action="$1"
dir="$2"

bindir=""
for candidate in /usr/lib/postgresql/*/bin; do
  if [ -x "$candidate/initdb" ]; then bindir="$candidate"; fi
done
if [ -z "$bindir" ] && command -v initdb >/dev/null; then bindir="$(dirname "$(command -v initdb)")"; fi

as_owner=()
if [ "$(id -u)" -eq 0 ]; then as_owner=(runuser -u nobody --); fi

case "$action" in
  start)
    if [ -f "$dir/cluster" ]; then "$0" stop "$dir" || true; fi
    mkdir -p "$dir"
    rm -f "$dir/url"
    if [ -z "$bindir" ]; then
      echo missing > "$dir/url"
      echo "pg_cluster: PostgreSQL binaries not found; the PostgreSQL tests will skip"
      exit 0
    fi
    cluster="$(mktemp -d "${TMPDIR:-/tmp}/gaspol-pg.XXXXXX")"
    echo "$cluster" > "$dir/cluster"
    if [ "$(id -u)" -eq 0 ]; then chown nobody "$cluster"; fi
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null ||
            echo $((20000 + RANDOM % 40000)))"
    if ! "${as_owner[@]}" "$bindir/initdb" -D "$cluster/data" -U gaspol -A trust -E UTF8 --no-sync \
        >"$cluster/initdb.log" 2>&1; then
      cat "$cluster/initdb.log"
      exit 1
    fi
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 30 \
      -o "-p $port -k $cluster -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=400" start >/dev/null
    echo "postgresql://gaspol@127.0.0.1:$port/postgres" > "$dir/url"
    echo "pg_cluster: started on port $port"
    ;;
  stop)
    cluster="$(cat "$dir/cluster" 2>/dev/null || true)"
    if [ -n "$bindir" ] && [ -n "$cluster" ] && [ -d "$cluster/data" ]; then
      "${as_owner[@]}" "$bindir/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null || true
    fi
    case "$cluster" in "${TMPDIR:-/tmp}"/gaspol-pg.*) rm -rf "$cluster" ;; esac
    rm -rf "$dir"
    ;;
  *)
    echo "usage: pg_cluster.sh start|stop DIR" >&2
    exit 2
    ;;
esac
