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
# KICKVALE and KICKVALE_SERVER name the programs; otherwise the release
# build of both is made first.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/online-screens}
source scripts/lib/window.sh
window_programs server
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'stop_server; rm -rf "$work"' EXIT

now=$(date +%s)
echo $((now - 7 * 86400)) >"$work/clock"
start_server "$work/server" --clock-file "$work/clock"
base=$server_base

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
  first_launch "$language" >"$work/tour.txt"
  cat >>"$work/tour.txt" <<EOF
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
  if ! window_run --size 960x540 --language "$language" --data-dir "$dir/data" --seed 1 --events \
      --server "$base" --device-id "pictures.$language" --script "$work/tour.txt" >"$dir/run.log" 2>&1; then
    echo "$language: the tour stopped (see $dir/run.log)"
    status=1
  fi
  rm -rf "$dir/data"
  echo "$language: $(ls "$dir"/*.png 2>/dev/null | wc -l) pictures in $dir"
done
exit $status
