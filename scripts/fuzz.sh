#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang with AddressSanitizer)
# and runs each from its seed inputs for a
# short time (FUZZ_SECONDS, default 15). Fails when a target crashes, hangs,
# leaks or reads outside its input; the input that did it is kept under
# build/fuzz/runs/<target>/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds=${FUZZ_SECONDS:-15}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cmake --preset fuzz
cmake --build --preset fuzz --parallel "$jobs"

list=build/fuzz/fuzz-targets.txt
runs=build/fuzz/runs
if [ ! -s "$list" ]; then
  echo "fuzz: no fuzz targets listed in $list" >&2
  exit 1
fi
failed=()
while IFS=$'\t' read -r name program seeds; do
  dir="$runs/$name"
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  echo "fuzz: $name for ${seconds}s" >&2
  # New inputs go to the run's own corpus; the committed seeds are only read.
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$dir/artifacts/" -print_final_stats=1 \
      "$dir/corpus" "$seeds" >"$dir/log" 2>&1 </dev/null; then
    grep -E '^stat::number_of_executed_units' "$dir/log" | sed "s/^/fuzz: $name /" >&2 || true
  else
    echo "fuzz: $name FAILED (log: $dir/log)" >&2
    tail -n 40 "$dir/log" >&2
    failed+=("$name")
  fi
done <"$list"

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran clean" >&2
