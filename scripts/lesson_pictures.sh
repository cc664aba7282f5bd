#!/usr/bin/env bash
# Pictures of a new player's first minutes, at 960x540 and 2340x1080: the
# tutorial match's three lesson boxes (the second with the hold-and-swipe
# hand over the ball), the boost's hand, and the prize screen before the
# first claim, while it connects, and counting down after it. In Chinese
# the lesson shows no box: its pictures are the hands alone.
#
#   scripts/lesson_pictures.sh [OUT]     pictures in OUT/<language>-<size>/
#                                        (default build/lesson-pictures)
#
# KICKVALE=path/to/kickvale uses that program; otherwise the release build
# is made first. The game runs in the window (under xvfb-run without a
# display) on a fresh data folder, driven by the scripted player.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/lesson-pictures}
source scripts/lib/window.sh
window_programs
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The lesson in English: a tap on each box (the first listens after its
# first second), then the prize screen. @DIR@ is the picture folder.
english() {
  sed -e "s|@DIR@|$1|g" <<'EOF2'
await TutorialMenu shown 10
wait 0.5
shot @DIR@/Lesson0.png
wait 0.7
tap TutorialMenu
await TutorialMenu shown 15
wait 0.3
shot @DIR@/Lesson1Hand.png
tap TutorialMenu
await TutorialMenu shown 15
wait 0.3
shot @DIR@/Lesson2.png
tap TutorialMenu
await TapTutorialHand1 shown 5
wait 0.5
shot @DIR@/LessonBoostHand.png
EOF2
}

# Without boxes nothing waits for a tap: the hands' pictures as they come.
other() {
  sed -e "s|@DIR@|$1|g" <<'EOF2'
await TapTutorialHand0 shown 10
wait 1
shot @DIR@/LessonHoldHand.png
await TapTutorialHand1 shown 10
await TapTutorialMenu shown 5
wait 0.5
shot @DIR@/LessonBoostHand.png
EOF2
}

prizes() {
  sed -e "s|@DIR@|$1|g" <<'EOF2'
await MainMenu shown 20
wait 1.5
tap MainShop
await StoreMenu shown 2
wait 0.5
shot @DIR@/StoreClaim.png
tap StorePrize
await Loading shown 1
wait 0.5
shot @DIR@/StoreConnecting.png
await Loading hidden 3
wait 1
shot @DIR@/StoreCountdown.png
EOF2
}

status=0
for language in English Chinese; do
  for size in 960x540 2340x1080; do
    dir="$out/$language-$size"
    rm -rf "$dir"
    mkdir -p "$dir/data"
    if [[ $language == English ]]; then english "$dir" >"$dir/script.txt"; else other "$dir" >"$dir/script.txt"; fi
    prizes "$dir" >>"$dir/script.txt"
    if ! window_run --size "$size" --language "$language" --data-dir "$dir/data" --cache-dir "$out/cache" \
        --seed 1 --events --script "$dir/script.txt" >"$dir/run.log" 2>&1; then
      echo "$language $size: the script stopped (see $dir/run.log)"
      status=1
    fi
    echo "$language $size: $(ls "$dir"/*.png 2>/dev/null | wc -l) pictures in $dir"
  done
done
exit $status
