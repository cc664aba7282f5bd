# What the picture scripts share, sourced by them (from the repository's
# root): the programs, the game in the window, a first launch's way to the
# menus and a local game server.

# KICKVALE (and with "server" KICKVALE_SERVER) as given; otherwise the
# release build of what is missing is made first, as scripts/play.sh does.
window_programs() {
  local targets=()
  [[ -z "${KICKVALE:-}" ]] && targets+=(kickvale)
  [[ ${1:-} == server && -z "${KICKVALE_SERVER:-}" ]] && targets+=(kickvale-server)
  if ((${#targets[@]})); then
    scripts/install-deps.sh
    cmake --preset release
    cmake --build --preset release --parallel "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"
  fi
  KICKVALE=${KICKVALE:-build/release/apps/kickvale}
  [[ ${1:-} == server ]] && KICKVALE_SERVER=${KICKVALE_SERVER:-build/release/apps/kickvale-server}
  return 0
}

# The game in the window with these arguments: under xvfb-run when there
# is no display, and without a sound card.
window_run() {
  local run=("$KICKVALE" "$@")
  if [[ -z "${DISPLAY:-}" ]]; then run=(xvfb-run -a -s "-screen 0 2400x1200x24" "${run[@]}"); fi
  SDL_AUDIODRIVER=dummy "${run[@]}"
}

# The script lines that take a first launch in LANGUAGE to the main menu:
# the tutorial match, in English through its three lesson boxes (the
# lines of tests/flows/scripts/tutorial.txt), in other languages by itself.
first_launch() {
  if [[ $1 == English ]]; then
    grep -v '^#' tests/flows/scripts/tutorial.txt
  else
    echo 'await MainMenu shown 40'
  fi
}

# A kickvale-server on a loopback port of its own, on DATA_DIR (further
# arguments go to serve): sets server_pid and server_base, and stop_server
# ends it (the caller's EXIT trap).
server_pid=
server_base=
start_server() {
  local data=$1
  shift
  mkdir -p "$data"
  "$KICKVALE_SERVER" serve --listen 127.0.0.1:0 --data-dir "$data" "$@" >"$data.out" 2>"$data.log" &
  server_pid=$!
  local port=
  for _ in $(seq 1 300); do
    port=$(grep -o '"port":[0-9]*' "$data.out" 2>/dev/null | head -1 | cut -d: -f2 || true)
    [[ -n "$port" ]] && break
    sleep 0.1
  done
  if [[ -z "$port" ]]; then
    echo "the server did not start (see $data.log)" >&2
    return 1
  fi
  server_base="http://127.0.0.1:$port"
}
stop_server() {
  if [[ -n "$server_pid" ]]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
  fi
}
