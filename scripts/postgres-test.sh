#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests: made in a temporary
# directory, reached through a unix socket in that directory (and TCP on
# 127.0.0.1 at a free port), and deleted afterwards.
#
#   scripts/postgres-test.sh run COMMAND...   starts a cluster, runs COMMAND
#                                             with KICKVALE_TEST_POSTGRES set,
#                                             stops and deletes the cluster
#                                             (also when COMMAND fails or the
#                                             script is interrupted), and exits
#                                             with COMMAND's status
#   scripts/postgres-test.sh start            starts one and prints shell lines
#                                             that export KICKVALE_TEST_POSTGRES
#                                             and KICKVALE_TEST_POSTGRES_DIR:
#                                             eval "$(scripts/postgres-test.sh start)"
#   scripts/postgres-test.sh stop DIR         stops the cluster in DIR and deletes
#                                             DIR; nothing to do is no error
#
# initdb refuses to run as root, so as root the cluster belongs to the
# postgres user. The cluster trusts local connections and keeps no data
# worth a sync: it is for tests only (fsync off).
set -euo pipefail

bin=${POSTGRES_BIN:-/usr/lib/postgresql/15/bin}
if [ ! -x "$bin/initdb" ]; then
  bin=$(dirname "$(command -v initdb 2>/dev/null || echo /nonexistent/initdb)")
fi

as_owner() {
  if [ "$(id -u)" = 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# A port nothing listens on now (the start is tried again should another
# program take it first).
free_port() {
  if command -v python3 >/dev/null; then
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
  else
    echo $((20000 + RANDOM % 40000))
  fi
}

# stop DIR: stops the cluster in DIR (if it runs) and removes DIR. Only
# a directory this script made (it holds our marker) is removed.
stop_cluster() {
  local dir=$1
  [ -n "$dir" ] && [ -d "$dir" ] || return 0
  if [ ! -f "$dir/kickvale-test-cluster" ]; then
    echo "postgres-test: $dir is not a test cluster; left alone" >&2
    return 1
  fi
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

# start: makes and starts a cluster; prints its directory, then its conninfo.
start_cluster() {
  local dir
  dir=$(mktemp -d "${TMPDIR:-/tmp}/kickvale-pg.XXXXXX")
  touch "$dir/kickvale-test-cluster"
  chmod 755 "$dir"
  # Removed again if anything below fails or the script is interrupted.
  trap 'stop_cluster "$dir"' EXIT
  trap 'exit 130' INT TERM
  if [ "$(id -u)" = 0 ]; then chown postgres "$dir"; fi
  as_owner "$bin/initdb" -D "$dir/data" -A trust -U postgres --no-sync -E UTF8 >"$dir/initdb.log" 2>&1 || {
    cat "$dir/initdb.log" >&2
    return 1
  }
  local port started=0
  for _ in 1 2 3 4 5; do
    port=$(free_port)
    if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=400" \
        start >/dev/null 2>&1; then
      started=1
      break
    fi
  done
  if [ "$started" != 1 ]; then
    echo "postgres-test: the cluster did not start:" >&2
    cat "$dir/server.log" >&2 || true
    return 1
  fi
  trap - EXIT INT TERM
  echo "$dir"
  echo "host=$dir port=$port user=postgres dbname=postgres"
}

case "${1:-}" in
  start)
    out=$(start_cluster)
    dir=$(sed -n 1p <<<"$out")
    conninfo=$(sed -n 2p <<<"$out")
    printf "export KICKVALE_TEST_POSTGRES='%s'\nexport KICKVALE_TEST_POSTGRES_DIR='%s'\n" "$conninfo" "$dir"
    ;;
  stop)
    stop_cluster "${2:-}"
    ;;
  run)
    shift
    [ $# -gt 0 ] || { echo "usage: $0 run COMMAND..." >&2; exit 2; }
    out=$(start_cluster)
    dir=$(sed -n 1p <<<"$out")
    trap 'stop_cluster "$dir"' EXIT
    trap 'exit 130' INT TERM
    export KICKVALE_TEST_POSTGRES
    KICKVALE_TEST_POSTGRES=$(sed -n 2p <<<"$out")
    echo "postgres-test: cluster at $dir ($KICKVALE_TEST_POSTGRES)" >&2
    status=0
    "$@" || status=$?
    exit "$status"
    ;;
  *)
    echo "usage: $0 run COMMAND... | start | stop DIR" >&2
    exit 2
    ;;
esac
