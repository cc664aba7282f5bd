#!/usr/bin/env bash
# Pictures of the online screens with a real server behind them: the region
# choice, the regions' weekly board and the featured player, at 960x540 in
# English and in French. A local kickvale-server (its clock in a file) gets
# last week's and this week's wins from three devices, sent as the game
# sends them; then the game in the window (under xvfb-run when there is no
# display) plays a short tour with the scripted player and takes the shots.
#
#   scripts/online_screens.sh [OUT]    pictures in OUT/<language>/<screen>.png
#                                      (default build/online-screens)
#
# KICKVALE and KICKVALE_SERVER name the programs (default: the debug build's).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/online-screens}
KICKVALE=${KICKVALE:-build/debug/apps/kickvale}
KICKVALE_SERVER=${KICKVALE_SERVER:-build/debug/apps/kickvale-server}
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

now=$(date +%s)
echo $((now - 7 * 86400)) >"$work/clock"
mkdir -p "$work/server"
"$KICKVALE_SERVER" serve --listen 127.0.0.1:0 --data-dir "$work/server" --clock-file "$work/clock" \
  >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
port=
for _ in $(seq 1 100); do
  port=$(grep -o '"port":[0-9]*' "$work/server.out" 2>/dev/null | head -1 | cut -d: -f2 || true)
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || { echo "the server did not start (see $work/server.log)"; exit 1; }
base="http://127.0.0.1:$port"

# Wins as the game reports them: "AddWins.php" with the rolling secret of
# each device's check-in and the proof over the development keys.
wins() {
  python3 - "$base" config/development/check_keys.json "$@" <<'EOF'
import hashlib, json, sys, urllib.request
base, keys_file, device, region, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
keys = json.load(open(keys_file))
md5 = lambda t: hashlib.md5(t.encode()).hexdigest()
get = lambda path: urllib.request.urlopen(base + path).read().decode()
secret = get(f"/System/Kickvale/checkUnlocks.php?tag={device}&DeviceID={device}").split(":")[2]
p, off = keys["addWinsPieces"], keys["addWinsOffset"]
for _ in range(count):
    scra = md5(p[0] + md5(p[1] + device + p[2] + str(region + off) + p[3]) + p[4] + secret)
    secret = get(f"/System/Kickvale/AddWins.php?UserID={device}&scra={scra}&Secret={secret}&Group={region}")
EOF
}
wins star.kicker 2 6
wins west.kicker 0 2
echo "$now" >"$work/clock"
wins star.kicker 2 15
wins west.kicker 0 9
wins south.kicker 3 4

status=0
for language in English French; do
  dir="$out/$language"
  rm -rf "$dir"
  mkdir -p "$dir/data"
  # The name field holds a made-up name: a Backspace for each character it may hold.
  clear=$(printf 'key backspace\n%.0s' $(seq 1 20))
  cat >"$work/tour.txt" <<EOF
await MainMenu shown 5
wait 1.5
tap MainPlay
await Login shown 2
${clear%\n}
type Kiper
tap LoginSubmit
await Login hidden 2
tap MainPlay
await PlayMenu shown 2
tap PlayOnline
await ChooseOnlineMenu shown 2
wait 0.5
shot $dir/ChooseOnlineMenu.png
tap ChooseOnlineEast
await OnlineMenu shown 5
wait 0.5
shot $dir/OnlineMenu.png
tap OnlineBack
await PlayMenu shown 2
tap PlayBack
await MainMenu shown 2
tap MainStar
await FeatureMenu shown 5
wait 0.5
shot $dir/FeatureMenu.png
EOF
  run=("$KICKVALE" --size 960x540 --language "$language" --data-dir "$dir/data" --seed 1 --events
       --server "$base" --device-id "pictures.$language" --script "$work/tour.txt")
  if [[ -z "${DISPLAY:-}" ]]; then run=(xvfb-run -a -s "-screen 0 2400x1200x24" "${run[@]}"); fi
  if ! SDL_AUDIODRIVER=dummy "${run[@]}" >"$dir/run.log" 2>&1; then
    echo "$language: the tour stopped (see $dir/run.log)"
    status=1
  fi
  rm -rf "$dir/data"
  echo "$language: $(ls "$dir"/*.png 2>/dev/null | wc -l) pictures in $dir"
done
exit $status
