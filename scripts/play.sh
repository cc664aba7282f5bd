#!/usr/bin/env bash
# Installs what is missing, builds the release build and opens the game on
# its menus. Extra arguments go to the game (for example --size 1280x720, or
# --play -1 --bot 0.9 to watch a bot play season matches).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release
cmake --build --preset release --parallel "$jobs" --target kickvale
exec build/release/apps/kickvale "$@"
