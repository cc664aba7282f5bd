#!/usr/bin/env bash
# Installs what is missing, builds the release build and prints the balance
# report (docs/balance.md): bots against the simulated opponent over the
# season's range. Extra arguments go to the report (for example
# --matches 400, or --try-mass 14 to see what another ball mass would do).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release
cmake --build --preset release --parallel "$jobs" --target balance_report
exec build/release/bench/balance/balance_report "$@"
