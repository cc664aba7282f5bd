#!/usr/bin/env bash
# The soak: many headless matches of the release build, run in parallel,
# each under a time limit. Seeds, modes (season, solo, and recorded
# opponents of modes 1, 999 and -2) and bot skills vary from run to run.
# A tenth of the runs is made a second time and must print the same lines.
#
#   scripts/soak.sh [RUNS] [JOBS]      default 2000 runs, 8 at a time
#
# Environment: SOAK_TIMEOUT (seconds a run may take, default 120),
# SOAK_KEEP=1 keeps the runs' output (its folder is printed).
#
# It prints the figures and exits 1 when any run crashed, hung, failed or
# printed something else the second time.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-2000}
jobs=${2:-8}
limit=${SOAK_TIMEOUT:-120}
bin=$root/build/release/apps/kickvale
if [[ ! -x $bin ]]; then
  echo "soak: no release build; run: cmake --preset release && cmake --build --preset release -j4" >&2
  exit 1
fi

out=$(mktemp -d /tmp/kickvale-soak.XXXXXX)
if [[ ${SOAK_KEEP:-0} != 1 ]]; then trap 'rm -rf "$out"' EXIT; fi

# The recorded opponents: one bot's match, and the same record in the other
# modes a record may have.
"$bin" --headless --play -1 --bot 0.8 --bot-boosts --seed 11 --matches 1 --record-out "$out/record1.txt" \
  >/dev/null 2>&1
sed 's/^1,/999,/' "$out/record1.txt" >"$out/record999.txt"
sed 's/^1,/-2,/' "$out/record1.txt" >"$out/record-2.txt"

# One line per run: its id, then its arguments.
commands=$out/commands.txt
: >"$commands"
for ((i = 1; i <= runs; i++)); do
  case $((i % 5)) in
    0) mode="--play -1" ;;
    1) mode="--play -2" ;;
    2) mode="--opponent-record $out/record1.txt" ;;
    3) mode="--opponent-record $out/record999.txt" ;;
    4) mode="--opponent-record $out/record-2.txt" ;;
  esac
  skill=$(printf '0.%02d' $(((i * 37) % 100)))
  boosts=""
  ((i % 3 == 0)) && boosts="--bot-boosts"
  line="--headless $mode --bot $skill $boosts --seed $((i * 7919)) --matches 1"
  echo "$i $line" >>"$commands"
  ((i % 10 == 0)) && echo "again$i $line" >>"$commands"
done

start=$(date +%s)
# Each run: its output, its log and its exit status in files named by its id.
xargs -P "$jobs" -L 1 bash -c '
  id=$1; shift
  status=0
  timeout "'"$limit"'" "'"$bin"'" "$@" >"'"$out"'/$id.out" 2>"'"$out"'/$id.err" || status=$?
  echo "$status" >"'"$out"'/$id.status"
' _ <"$commands"
elapsed=$(($(date +%s) - start))

ok=0 crashes=0 hangs=0 failures=0 matches=0 differ=0 repeats=0
while read -r id _; do
  status=$(cat "$out/$id.status")
  if ((status == 124)); then
    hangs=$((hangs + 1)); echo "hang: $id $(grep "^$id " "$commands" | cut -d' ' -f2-)"
  elif ((status >= 128)); then
    crashes=$((crashes + 1)); echo "crash ($status): $id $(grep "^$id " "$commands" | cut -d' ' -f2-)"
  elif ((status != 0)) || [[ $(grep -c '"event":"match"' "$out/$id.out") != 1 ]] ||
       ! tail -n 1 "$out/$id.out" | grep -q '"event":"exit"'; then
    failures=$((failures + 1)); echo "failed ($status): $id $(grep "^$id " "$commands" | cut -d' ' -f2-)"
  else
    ok=$((ok + 1))
    [[ $id == again* ]] || matches=$((matches + 1))
  fi
  if [[ $id == again* ]]; then
    repeats=$((repeats + 1))
    cmp -s "$out/$id.out" "$out/${id#again}.out" || { differ=$((differ + 1)); echo "differs: ${id#again}"; }
  fi
done <"$commands"

echo "soak: $runs matches and $repeats repeated, $jobs at a time, ${limit}s limit each, in ${elapsed}s"
echo "soak: $ok runs ok ($matches of the $runs matches), $crashes crashes, $hangs hangs, $failures other failures"
echo "soak: $((repeats - differ)) of $repeats repeated runs printed the same lines"
[[ ${SOAK_KEEP:-0} == 1 ]] && echo "soak: output kept in $out"
((crashes == 0 && hangs == 0 && failures == 0 && differ == 0))
