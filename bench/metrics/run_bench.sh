#!/bin/bash
# Usage: run_bench.sh BENCH_DIR CACHE_DIR [ROUNDS]
# The cost of the function metrics on a real code base: the SQLite
# amalgamation (fetched from the npm registry), preprocessed once with gcc -E,
# is analysed by bench_metrics (the product as built) and by
# bench_metrics_unpublished (the metric publication compiled out), in turn;
# prints the best time of each and the difference. Without the package there
# is no measurement; a measured run that fails is reported as such, with no
# figure, and the script fails.
set -u
bin=$(cd "$1" && pwd)
cache=$2 rounds=${3:-5}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../common/measure.sh"
bench_workdir metrics
cd "$work" || exit 0
"$here/../common/sqlite-amalgamation" "$cache" || { echo "no measurement"; exit 0; }
gcc -E -C -o sqlite3.i sqlite3.c || { echo "gcc -E failed: no measurement"; exit 0; }

# Sets taken: the time the benchmark prints as the second word of its line.
time_of() { # command...
  local out status
  out=$("$@")
  status=$?
  [ "$status" -eq 0 ] || { run_failed "${1##*/}" "$status"; return 1; }
  taken=$(awk '{ print $2 }' <<<"$out")
}
with="" without=""
for ((r = 0; r < rounds; ++r)); do
  time_of "$bin/bench_metrics" sqlite3.i 3 || exit 1
  a=$taken
  time_of "$bin/bench_metrics_unpublished" sqlite3.i 3 || exit 1
  b=$taken
  if [ -z "$with" ] || awk -v x="$a" -v y="$with" 'BEGIN { exit !(x < y) }'; then with=$a; fi
  if [ -z "$without" ] || awk -v x="$b" -v y="$without" 'BEGIN { exit !(x < y) }'; then without=$b; fi
done
"$bin/bench_metrics" sqlite3.i 1 || { run_failed bench_metrics $?; exit 1; }
awk -v a="$with" -v b="$without" -v n="$rounds" 'BEGIN {
  printf "best of %d rounds: with metrics %.4f s, publication compiled out %.4f s\n", n, a, b
  if (b > 0) printf "cost of the metric publication: %+.2f %% (goal: under 5 %%)\n", (a - b) * 100 / b }'
