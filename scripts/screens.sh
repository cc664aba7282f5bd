#!/usr/bin/env bash
# A picture of each of the game's screens at 960x540 and 2340x1080, in
# English and in Chinese: the game in the window (under xvfb-run when there
# is no display) plays a tour of the menus with the scripted player
# (kickvale --script), taking a shot of each screen on a fresh data folder.
#
#   scripts/screens.sh [OUT]     pictures in OUT/<language>-<size>/<screen>.png
#                                (default build/screens)
#
# KICKVALE=path/to/kickvale uses that program; otherwise the release build
# is made first (as scripts/play.sh does). Each run's events and log go to
# OUT/<language>-<size>/run.log; the script stops at the first screen that
# does not come up, and this script then says which.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screens}
source scripts/lib/window.sh
window_programs server
mkdir -p "$out"
out=$(cd "$out" && pwd)
# The online board asks a game server: a local one, with no wins yet.
work=$(mktemp -d)
trap 'stop_server; rm -rf "$work"' EXIT
start_server "$work/server"

# The tour: every screen the menus reach, each shot and left by its back
# button. @DIR@ is the run's picture folder. A first launch plays the
# tutorial match first. The featured player needs a week's winner: its
# picture is scripts/online_screens.sh's.
tour() {
  first_launch "$2"
  # @CLEAR@ empties the name field: a Backspace for each character it may hold.
  local clear balls
  clear=$(printf 'key backspace\\n%.0s' $(seq 1 20))
  # @BALLS@ picks each ball in turn, a picture of the screen with each on show.
  balls=$(for i in $(seq 0 10); do printf 'tap EquipmentButton%d\\nwait 0.5\\nshot @DIR@/Equipment-Ball%d.png\\n' "$i" "$i"; done)
  sed -e "s|@CLEAR@|${clear%\\n}|" -e "s|@BALLS@|${balls%\\n}|" -e "s|@DIR@|$1|g" <<'EOF'
await MainMenu shown 5
# The screen uncovers from black as the menus come up.
wait 1.5
shot @DIR@/MainMenu.png
tap MainPlay
await Login shown 2
wait 0.3
shot @DIR@/NameEntry.png
@CLEAR@
type Kip
wait 0.3
shot @DIR@/NameEntryTooShort.png
type er
tap LoginSubmit
await Login hidden 2
tap MainPlay
await PlayMenu shown 2
shot @DIR@/PlayMenu.png
tap PlaySingle
await ChooseSeasonMenu shown 2
shot @DIR@/ChooseSeasonMenu.png
tap ChooseSeasonBack
await MainMenu shown 2
tap MainPlay
await PlayMenu shown 2
tap PlayOnline
await ChooseOnlineMenu shown 2
shot @DIR@/ChooseOnlineMenu.png
tap ChooseOnlineWest
await OnlineMenu shown 2
shot @DIR@/OnlineMenu.png
tap OnlinePlay
await BoostListMenu shown 2
shot @DIR@/BoostListMenu.png
tap BoostListBack
await OnlineMenu shown 2
tap OnlineBack
await PlayMenu shown 2
tap PlayBack
await MainMenu shown 2
tap MainProfile
await ProfileMenu shown 2
shot @DIR@/ProfileMenu.png
# The boards and the achievements, signed in now that there is a name.
tap ProfileLeaderboards
await LeaderboardsMenu shown 2
wait 0.3
shot @DIR@/LeaderboardsMenu.png
tap LeaderboardsClose
await LeaderboardsMenu hidden 2
tap ProfileBack
await MainMenu shown 2
tap MainSettings
await SettingsMenu shown 2
shot @DIR@/SettingsMenu.png
tap SettingsBack
await MainMenu shown 2
tap MainShop
await StoreMenu shown 2
shot @DIR@/StoreMenu.png
tap StoreBack
await StoreMenu hidden 2
tap MainMore
await MoreMenu shown 2
shot @DIR@/MoreMenu.png
tap MoreBack
await MainMenu shown 2
tap MainEquipment
await EquipmentMenu shown 2
shot @DIR@/EquipmentMenu.png
@BALLS@
tap EquipmentBack
await MainMenu shown 2
EOF
}

# The end of a match played by the bot, on the tour's data folder (so the
# player has a name and signs in): the game-over screen as the gold and the
# XP count up, with the first win's rank-up notice over it and then closed;
# then the boards and the achievements with the match counted.
after_match() {
  sed -e "s|@DIR@|$1|g" <<'EOF'
await GameOverMenu shown 120
await RankedUpMenu shown 2
shot @DIR@/RankedUpNotice.png
tap RankedUpClose
await RankedUpMenu hidden 2
wait 0.2
shot @DIR@/GameOverCounting.png
EOF
}
boards_after_match() {
  sed -e "s|@DIR@|$1|g" <<'EOF'
await ProfileMenu shown 5
wait 1.5
tap ProfileLeaderboards
await LeaderboardsMenu shown 2
wait 0.3
shot @DIR@/LeaderboardsAfterMatch.png
EOF
}

# Frames shown at once (--screen), one picture each, as they are laid out
# before anything fills them (the filled season screens are
# scripts/season_screens.sh's pictures).
shown_at_once=(GameOverMenu VideoGoldMenu RankedUpMenu)

status=0
for language in English Chinese; do
  for size in 960x540 2340x1080; do
    dir="$out/$language-$size"
    rm -rf "$dir"
    mkdir -p "$dir/data" "$dir/scripts"
    tour "$dir" "$language" >"$dir/scripts/tour.txt"
    run=(--size "$size" --language "$language" --data-dir "$dir/data" --cache-dir "$out/cache"
         --seed 1 --events --server "$server_base" --script "$dir/scripts/tour.txt")
    if ! window_run "${run[@]}" >"$dir/run.log" 2>&1; then
      echo "$language $size: the tour stopped: $(grep -o '"reason":"[^"]*"' "$dir/run.log" | head -1) (see $dir/run.log)"
      status=1
    fi
    after_match "$dir" >"$dir/scripts/after_match.txt"
    match=("${run[@]}")
    match[${#match[@]}-1]="$dir/scripts/after_match.txt"
    match+=(--play -2 --bot 0.8 --matches 1)
    if ! window_run "${match[@]}" >>"$dir/run.log" 2>&1; then
      echo "$language $size: no pictures of the match's end (see $dir/run.log)"
      status=1
    fi
    boards_after_match "$dir" >"$dir/scripts/boards_after_match.txt"
    boards=("${run[@]}")
    boards[${#boards[@]}-1]="$dir/scripts/boards_after_match.txt"
    boards+=(--menu Profile)
    if ! window_run "${boards[@]}" >>"$dir/run.log" 2>&1; then
      echo "$language $size: no picture of the boards after the match (see $dir/run.log)"
      status=1
    fi
    for screen in "${shown_at_once[@]}"; do
      printf 'await %s shown 5\nwait 1.5\nshot %s/%s.png\n' "$screen" "$dir" "$screen" >"$dir/scripts/$screen.txt"
      one=("${run[@]}")
      one[${#one[@]}-1]="$dir/scripts/$screen.txt"
      one+=(--screen "$screen")
      rm -rf "$dir/data" && mkdir -p "$dir/data"
      if ! window_run "${one[@]}" >>"$dir/run.log" 2>&1; then
        echo "$language $size: no picture of $screen (see $dir/run.log)"
        status=1
      fi
    done
    echo "$language $size: $(ls "$dir"/*.png 2>/dev/null | wc -l) pictures in $dir"
  done
done
exit $status
