#!/usr/bin/env bash
# Installs what is missing, builds the debug build (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset debug
cmake --build --preset debug --parallel "$jobs"
# The stores' suite runs on PostgreSQL too: a throwaway cluster, removed
# afterwards whatever the tests did (scripts/postgres-test.sh).
scripts/postgres-test.sh run ctest --preset debug --parallel "$jobs"
scripts/fuzz.sh
