#!/usr/bin/env bash
# Installs what is missing, builds the release build and opens the game.
# Extra arguments go to the game (for example --size 1280x720).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release
cmake --build --preset release --parallel "$jobs" --target kickvale
exec build/release/apps/kickvale "$@"
