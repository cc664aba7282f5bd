#!/usr/bin/env bash
# Installs what is missing, builds the release build, starts a local game
# server and opens the game on its menus. Extra arguments go to the game
# (for example --size 1280x720, or --play -1 --bot 0.9 to watch a bot play
# season matches).
#
# The server keeps its data (SQLite) in the user's data directory, is
# seeded with matches of the game's bots when its pool is empty, listens on
# a free loopback port, and is stopped when the game exits. Its log is
# server.log beside its data.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release
cmake --build --preset release --parallel "$jobs" --target kickvale kickvale-server

game=build/release/apps/kickvale
server=build/release/apps/kickvale-server
data="${XDG_DATA_HOME:-$HOME/.local/share}/kickvale/server"
mkdir -p "$data"

records=$("$server" admin stats --data-dir "$data" | sed -n 's/.*"records":\([0-9]*\).*/\1/p' || true)
if [ "${records:-0}" = 0 ]; then
  echo "play.sh: seeding the local server with matches of the game's bots..."
  "$server" seed --matches 24 --data-dir "$data" --game "$game" >/dev/null 2>>"$data/server.log"
fi

scratch=$(mktemp -d)
"$server" serve --listen 127.0.0.1:0 --data-dir "$data" >"$scratch/out" 2>>"$data/server.log" &
server_pid=$!
stop_server() {
  kill -TERM "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap stop_server EXIT

port=""
for _ in $(seq 1 300); do
  port=$(sed -n 's/.*"event":"listening","port":\([0-9]*\).*/\1/p' "$scratch/out")
  [ -n "$port" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "play.sh: the local server did not start; see $data/server.log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "play.sh: the local server did not say where it listens; see $data/server.log" >&2
  exit 1
fi
echo "play.sh: local server on http://127.0.0.1:$port (data in $data)"
"$game" --server "http://127.0.0.1:$port" "$@"
