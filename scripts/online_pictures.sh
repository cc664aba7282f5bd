#!/usr/bin/env bash
# Pictures of the online road in the window: a local game server seeded
# with matches of the game's bots, and the game (under xvfb-run when there
# is no display) taking the road through the menus with the scripted
# player while a bot kicks: the main menu, the play menu, the region
# choice, the online board, the boost list, the search's overlay, the
# versus screen with both kickers' levels and balls, the match against the
# recorded opponent, the game-over screen, the rematch asked for and the
# rematch's match.
#
#   scripts/online_pictures.sh [OUT]    pictures in OUT/<size>/*.png
#                                       (default build/online-pictures)
#
# KICKVALE and KICKVALE_SERVER name the programs; otherwise the release
# build of both is made first. SEED (default 5) is the game's seed: the
# rematch's opponent answers as its draws say, and at some seeds it gives
# up (the script then stops at the rematch).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/online-pictures}
source scripts/lib/window.sh
window_programs server
mkdir -p "$out"
out=$(cd "$out" && pwd)
scratch=$(mktemp -d)
trap 'stop_server; rm -rf "$scratch"' EXIT

# The bots' matches, seeded once; each size's road starts from a copy of
# them, so both meet the same opponents (a road reports its own matches).
"$KICKVALE_SERVER" seed --matches 12 --data-dir "$scratch/seeded" --game "$KICKVALE" >/dev/null 2>"$scratch/seed.log"

# A first launch (the tutorial match first), then the road.
road() {
  first_launch English
  # @CLEAR@ empties the name field: a Backspace for each character it may hold.
  local clear
  clear=$(printf 'key backspace\\n%.0s' $(seq 1 20))
  sed -e "s|@DIR@|$1|g" -e "s|@CLEAR@|${clear%\\n}|" <<'SCRIPT'
await MainMenu shown 5
wait 1.5
shot @DIR@/1-MainMenu.png
tap MainPlay
await Login shown 2
@CLEAR@
type Kicker
tap LoginSubmit
await Login hidden 2
tap MainPlay
await PlayMenu shown 2
shot @DIR@/2-PlayMenu.png
tap PlayOnline
await ChooseOnlineMenu shown 2
shot @DIR@/3-ChooseOnlineMenu.png
tap ChooseOnlineNorth
await OnlineMenu shown 2
shot @DIR@/4-OnlineMenu.png
tap OnlinePlay
await BoostListMenu shown 2
shot @DIR@/5-BoostListMenu.png
tap BoostListPlay
await Loading shown 2
wait 0.3
shot @DIR@/6-FindingMatch.png
await VersusMenu shown 25
wait 0.8
shot @DIR@/7-Versus.png
await VersusMenu hidden 10
wait 6
shot @DIR@/8-Match.png
await GameOverMenu shown 120
wait 3
# A won first match may gain a level: its notice goes first.
tap-if RankedUpClose
wait 0.5
shot @DIR@/9-GameOver.png
# The opponent answers within 10 s and waits at least 6 s more.
wait 8
shot @DIR@/10-RematchOffered.png
tap GameOverRematch
wait 0.2
shot @DIR@/11-RematchPressed.png
await GameOverMenu hidden 30
wait 6
shot @DIR@/12-Rematch.png
SCRIPT
}

for size in 960x540 2340x1080; do
  stop_server
  rm -rf "$scratch/server" && cp -r "$scratch/seeded" "$scratch/server"
  start_server "$scratch/server"
  dir="$out/$size"
  mkdir -p "$dir"
  road "$dir" >"$scratch/road.txt"
  data=$(mktemp -d)
  if ! window_run --size "$size" --data-dir "$data" --seed "${SEED:-5}" --bot 0.9 \
      --server "$server_base" --script "$scratch/road.txt" >"$dir/run.log" 2>&1; then
    echo "online_pictures.sh: the road stopped at $size; see $dir/run.log" >&2
    rm -rf "$data"
    exit 1
  fi
  rm -rf "$data"
done
echo "online_pictures.sh: pictures in $out"
