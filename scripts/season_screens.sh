#!/usr/bin/env bash
# Pictures of the season's screens at 960x540 and 2340x1080, filled as a
# player meets them: the team choice on a fresh data folder, the standings
# with the next match in week 8, the playoff bracket with the next match in
# the semi-finals, and a season match's score board.
#
#   scripts/season_screens.sh [OUT]     pictures in OUT/<size>/ (default
#                                       build/season-screens), the runs'
#                                       events and log in OUT/run.log
#
# The weeks are reached by the bot playing season matches headless
# (--play -1 --season-team 5); the pictures are taken in the window (under
# xvfb-run without a display) by the scripted player. KICKVALE=path uses
# that program; otherwise the release build is made first.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/season-screens}
source scripts/lib/window.sh
window_programs
mkdir -p "$out"
out=$(cd "$out" && pwd)
: >"$out/run.log"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A season played to a week: MATCHES season matches for team 5 by a bot of
# skill 0.9 (seed 2 reaches the semi-finals in 17).
season_at() {
  local dir=$1 matches=$2
  mkdir -p "$dir"
  "$KICKVALE" --headless --play -1 --matches "$matches" --season-team 5 --bot 0.9 --seed 2 --data-dir "$dir" >/dev/null
}
season_at "$work/week8" 7
season_at "$work/semis" 17

window() { window_run "$@" >>"$out/run.log" 2>&1; }

# The season screen from the main menu; a fresh folder has no name yet, so
# Play asks for one first and the made-up one is taken.
shoot() {
  local data=$1 size=$2 file=$3 fresh=${4:-}
  local script="$work/shot.txt"
  {
    if [[ -n $fresh ]]; then first_launch English; fi
    echo "await MainMenu shown 5"
    echo "wait 1.5"
    echo "tap MainPlay"
    if [[ -n $fresh ]]; then
      printf 'await Login shown 2\ntap LoginSubmit\nawait Login hidden 2\ntap MainPlay\n'
    fi
    echo "await PlayMenu shown 2"
    echo "tap PlaySingle"
    echo "await ChooseSeasonMenu|SeasonMatchMenu shown 2"
    echo "wait 0.5"
    echo "shot $file"
  } >"$script"
  window --size "$size" --data-dir "$data" --cache-dir "$out/cache" --seed 1 --script "$script"
}

for size in 960x540 2340x1080; do
  dir="$out/$size"
  mkdir -p "$dir"
  rm -rf "$work/fresh" "$work/copy" "$work/hud"
  mkdir -p "$work/fresh" "$work/hud"
  shoot "$work/fresh" "$size" "$dir/ChooseSeasonMenu.png" fresh
  cp -r "$work/week8" "$work/copy" && shoot "$work/copy" "$size" "$dir/SeasonRMenu+SeasonMatchMenu.png" && rm -rf "$work/copy"
  cp -r "$work/semis" "$work/copy" && shoot "$work/copy" "$size" "$dir/SeasonPMenu+SeasonMatchMenu.png" && rm -rf "$work/copy"
  # A season match five seconds in: both teams' names and flags on the board.
  window --size "$size" --data-dir "$work/hud" --cache-dir "$out/cache" --seed 7 --play -1 --season-team 9 \
    --screenshot "$dir/SeasonMatch.png" --at 5
  echo "$size: $(ls "$dir"/*.png | wc -l) pictures in $dir"
done
