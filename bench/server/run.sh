#!/usr/bin/env bash
# Load on loopback: a real kickvale-server (release build) on SQLite in a
# temporary data directory, seeded with bot matches, loaded by kickvale-load
# with 64 and 256 keep-alive connections, each run both as fast as the
# answers come and paced (every connection sending PACE requests a second);
# then the same on PostgreSQL when a database is given (--postgres
# CONNINFO) or a throwaway cluster can be started (scripts/postgres-test.sh).
#
#   bench/server/run.sh [--seconds S] [--pace PACE] [--threads N] [--postgres CONNINFO] [--no-postgres]
#
# Prints each run's line and, at the end, a table in the form of the Load
# section of docs/server.md. It stops only the processes it started.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${KICKVALE_BUILD:-$root/build/release}
seconds=10
pace=4
threads=16
postgres=""
try_postgres=1
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --pace) pace=$2; shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --postgres) postgres=$2; shift 2 ;;
    --no-postgres) try_postgres=0; shift ;;
    *) echo "usage: $0 [--seconds S] [--pace PACE] [--threads N] [--postgres CONNINFO] [--no-postgres]" >&2; exit 2 ;;
  esac
done

if [ ! -f "$build/build.ninja" ]; then
  cmake --preset release -S "$root" >/dev/null
fi
cmake --build "$build" -j3 --target kickvale kickvale-server kickvale-load >/dev/null
server=$build/apps/kickvale-server
load=$build/bench/server/kickvale-load
record=$root/bench/server/match_record.txt

work=$(mktemp -d "${TMPDIR:-/tmp}/kickvale-load-XXXXXX")
server_pid=""
cluster_dir=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ -n "$cluster_dir" ]; then
    "$root/scripts/postgres-test.sh" stop "$cluster_dir" || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# start_server NAME STORE-FLAGS...: serves in the background, sets $port.
start_server() {
  local name=$1
  shift
  : >"$work/$name.out"
  "$server" serve --listen 127.0.0.1:0 --threads "$threads" "$@" >"$work/$name.out" 2>"$work/$name.log" &
  server_pid=$!
  port=""
  for _ in $(seq 1 300); do
    port=$(sed -n 's/.*"event":"listening".*"port":\([0-9]*\).*/\1/p' "$work/$name.out" | head -n 1)
    [ -n "$port" ] && return 0
    if ! kill -0 "$server_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "run.sh: the server did not start; its log:" >&2
  cat "$work/$name.log" >&2
  exit 1
}

stop_server() {
  kill -TERM "$server_pid"
  wait "$server_pid" || true
  server_pid=""
}

results=$work/results.txt
: >"$results"

# bench STORE-NAME STORE-FLAGS...
bench() {
  local name=$1
  shift
  echo "== $name: seeding" >&2
  "$server" seed --matches 12 "$@" >/dev/null 2>"$work/$name-seed.log"
  start_server "$name" "$@"
  for connections in 64 256; do
    for rate in 0 $((connections * pace)); do
      line=$("$load" --port "$port" --connections "$connections" --seconds "$seconds" --rate "$rate" \
        --record "$record" | tee /dev/stderr | grep '"event":"load"')
      echo "$name $line" >>"$results"
    done
  done
  stop_server
}

mkdir -p "$work/sqlite"
bench sqlite --data-dir "$work/sqlite"

if [ -z "$postgres" ] && [ "$try_postgres" = 1 ] && [ -x "$root/scripts/postgres-test.sh" ]; then
  if started=$("$root/scripts/postgres-test.sh" start 2>"$work/postgres-start.log"); then
    eval "$started"
    postgres=$KICKVALE_TEST_POSTGRES
    cluster_dir=$KICKVALE_TEST_POSTGRES_DIR
  else
    echo "run.sh: no PostgreSQL cluster could be started; SQLite only" >&2
  fi
fi
if [ -n "$postgres" ]; then
  mkdir -p "$work/postgres"
  bench postgres --data-dir "$work/postgres" --store postgres --database "$postgres"
fi

echo
echo "| store | connections | load | requests/s | p50 ms | p99 ms | p99 GameRetrieve | p99 GameReport | errors |"
echo "|---|---|---|---|---|---|---|---|---|"
python3 - "$results" <<'PY'
import json, sys
for row in open(sys.argv[1]):
    store, text = row.split(" ", 1)
    r = json.loads(text)
    load = "as fast as answered" if not r["rate"] else "paced at %d/s" % r["rate"]
    bad = sum(v for k, v in r["statuses"].items() if not k.endswith(" 200")) + r["connectionErrors"]
    kinds = r["kinds"]
    p99 = lambda kind: "%.2f" % kinds[kind]["p99Ms"] if kind in kinds else "-"
    print("| %s | %d | %s | %d | %.2f | %.2f | %s | %s | %d |" % (
        store, r["connections"], load, r["requestsPerSecond"], r["p50Ms"], r["p99Ms"],
        p99("GameRetrieve"), p99("GameReport"), bad))
PY
