#!/bin/bash
# Usage: run_bench.sh BENCH_DIR CACHE_DIR [ROUNDS]
# The cost of the function metrics on a real code base: the SQLite
# amalgamation (fetched from the npm registry), preprocessed once with gcc -E,
# is analysed by bench_metrics (the product as built) and by
# bench_metrics_unpublished (the metric publication compiled out), in turn;
# prints the best time of each and the difference. Never fails: without the
# package there is no measurement.
set -u
bin=$(cd "$1" && pwd)
cache=$2 rounds=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/fen-bench-metrics.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 0
"$here/../common/sqlite-amalgamation" "$cache" || { echo "no measurement"; exit 0; }
gcc -E -C -o sqlite3.i sqlite3.c || { echo "gcc -E failed: no measurement"; exit 0; }

seconds() { "$@" | awk '{ print $2 }'; }
with="" without=""
for ((r = 0; r < rounds; ++r)); do
  a=$(seconds "$bin/bench_metrics" sqlite3.i 3)
  b=$(seconds "$bin/bench_metrics_unpublished" sqlite3.i 3)
  if [ -z "$with" ] || awk -v x="$a" -v y="$with" 'BEGIN { exit !(x < y) }'; then with=$a; fi
  if [ -z "$without" ] || awk -v x="$b" -v y="$without" 'BEGIN { exit !(x < y) }'; then without=$b; fi
done
"$bin/bench_metrics" sqlite3.i 1
awk -v a="$with" -v b="$without" -v n="$rounds" 'BEGIN {
  printf "best of %d rounds: with metrics %.4f s, publication compiled out %.4f s\n", n, a, b
  if (b > 0) printf "cost of the metric publication: %+.2f %% (goal: under 5 %%)\n", (a - b) * 100 / b }'
