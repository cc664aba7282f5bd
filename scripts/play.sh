#!/usr/bin/env bash
# Installs what is missing, builds the release build and opens the game on a
# season match (until the menu screens exist); after each match the next one
# starts. Extra arguments go to the game (for example --size 1280x720, or
# --bot 0.9 to watch a bot play).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release
cmake --build --preset release --parallel "$jobs" --target kickvale
exec build/release/apps/kickvale --play -1 "$@"
