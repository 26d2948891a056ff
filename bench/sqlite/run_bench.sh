#!/bin/bash
# Usage: run_bench.sh STAGE_ROOT CACHE_DIR [ROUNDS]
# Analyses the SQLite amalgamation (fetched from the npm registry) in the c99
# dialect with the shipped configuration and checks it with gcc -fsyntax-only
# in the same run; prints the best time of each, their ratio and the peak
# memory of each (the largest process of the run, the outside preprocessor
# included). Without the package there is no measurement; a measured run
# that fails is reported as such, with no figure, and the script fails.
set -u
root=$(cd "$1" && pwd)
cache=$2 rounds=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../common/measure.sh"
bench_workdir sqlite
cd "$work" || exit 0
"$here/../common/sqlite-amalgamation" "$cache" || { echo "no measurement"; exit 0; }
echo "sqlite3.c -dial c99" > files.lst
: > rules.lst
mkdir home

timer_ready || exit 0
best fen_vdms_cc env -u FEN_UTIL HOME="$work/home" "$root/bin/fen_vdms_cc" files.lst rules.lst || exit 1
fen_t=$best_time fen_m=$best_peak
best gcc gcc -std=c99 -fsyntax-only -w sqlite3.c || exit 1
gcc_t=$best_time gcc_m=$best_peak
lines=$(wc -l < sqlite3.c)
printf 'SQLite amalgamation: %d lines, best of %d rounds\n' "$lines" "$rounds"
printf 'fen_vdms_cc -dial c99: %6.2f s, peak %7d KiB\n' "$fen_t" "$fen_m"
printf 'gcc -fsyntax-only:     %6.2f s, peak %7d KiB\n' "$gcc_t" "$gcc_m"
awk -v a="$fen_t" -v b="$gcc_t" -v ma="$fen_m" -v mb="$gcc_m" \
  'BEGIN { if (b > 0) printf "time ratio fen/gcc: %.2f\n", a / b; if (mb > 0) printf "memory ratio fen/gcc: %.2f\n", ma / mb }'
