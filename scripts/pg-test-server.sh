#!/usr/bin/env bash
# A private PostgreSQL on loopback for the tests: `start` prints the libpq settings to export as
# MOCHUAN_TEST_PG, `stop` ends it. Runs the server as the postgres user on a data folder of its own.
set -euo pipefail
port="${MOCHUAN_PG_PORT:-54329}"
data="${MOCHUAN_PG_DATA:-/tmp/mochuan-pgdata}"
bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
as_pg() { if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

case "${1:-}" in
  start)
    if as_pg "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1 || pg_isready -q -h 127.0.0.1 -p "$port"; then
      :  # already running (ours, or one a developer started on the same port)
    else
      rm -rf "$data"
      mkdir -p "$data"
      [ "$(id -u)" = 0 ] && chown postgres:postgres "$data"
      as_pg "$bin/initdb" -D "$data" --auth=trust -U postgres -E UTF8 --locale=C.UTF-8 >/dev/null
      as_pg "$bin/pg_ctl" -D "$data" -l "$data/server.log" -w \
        -o "-p $port -c listen_addresses=127.0.0.1 -c unix_socket_directories=$data -c fsync=off -c full_page_writes=off" \
        start >/dev/null
    fi
    echo "host=127.0.0.1 port=$port user=postgres dbname=postgres"
    ;;
  stop)
    as_pg "$bin/pg_ctl" -D "$data" stop -m fast >/dev/null 2>&1 || true
    ;;
  *)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
