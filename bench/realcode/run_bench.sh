#!/bin/bash
# Usage: run_bench.sh STAGE_ROOT MIRROR_DIR CACHE_DIR [ROUNDS]
# The whole run over real code bases against gcc -fsyntax-only on the same
# files, in alternating rounds: lua (its 34 sources, c99), zlib, redis, libuv
# (its Linux sources), zstd (its library) and nginx (configured without the
# modules that need other libraries) from git snapshots under MIRROR_DIR
# (OWNER+NAME/repo, as the snapshot fetcher leaves them), each with the flags
# its build uses, and the SQLite amalgamation from its npm package, fetched
# once into CACHE_DIR. Each checker run is timed on one processor, the outside
# preprocessor run one source at a time (FEN_PREPRO_JOBS=1), against gcc on
# that same processor, and with the default cap on every processor against gcc
# run as it is. Prints per code base the syntax errors and warnings of one run,
# the median time of the rounds with their spread, the ratios to gcc and the
# peak memory.
# A code base that cannot be had, or whose measured run fails, gets no
# figures; never fails.
set -u
root=$(cd "$1" && pwd)
mirror=$2 cache=$3 rounds=${4:-3}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../common/measure.sh"
. "$here/../common/codebases.sh"
bench_workdir realcode
timer_ready || exit 0
mkdir "$work/home"
: > "$work/rules.lst"
# The last processor this script may use: where a one-core CI runner would run.
allowed=$(taskset -cp $$ 2>/dev/null | sed 's/.*: //')
cpu=${allowed##*[,-]}
[ -n "$cpu" ] || { echo "taskset is missing (Debian package util-linux): no measurement"; exit 0; }
printf '%d cores, load %s, %d alternating rounds, one core = processor %s\n' "$(nproc)" \
  "$(cut -d' ' -f1-3 /proc/loadavg)" "$rounds" "$cpu"

fen=(env -u FEN_UTIL -u FEN_PREPRO_JOBS HOME="$work/home")
run=("$root/bin/fen_vdms_cc" files.lst "$work/rules.lst")
cmd_one=(taskset -c "$cpu" "${fen[@]}" FEN_PREPRO_JOBS=1 "${run[@]}")
cmd_all=("${fen[@]}" "${run[@]}")

# report NAME: runs the three in alternating rounds in the current directory
# over sources, flags, dialect and std, and prints the figures.
report() {
  local s
  for s in "${sources[@]}"; do echo "$s -dial $dialect ${flags[*]}"; done > files.lst
  cmd_gcc=(gcc "-std=$std" -fsyntax-only -w "${flags[@]}" "${sources[@]}")
  cmd_gcc_one=(taskset -c "$cpu" "${cmd_gcc[@]}")
  "${cmd_all[@]}" > /dev/null 2> fen.err
  alternate one gcc_one all gcc || { echo "$1: no figures"; return; }
  read -r one one_lo one_hi one_peak < <(median_spread one)
  read -r g1 g1_lo g1_hi _ < <(median_spread gcc_one)
  read -r all all_lo all_hi _ < <(median_spread all)
  read -r gcc gcc_lo gcc_hi gcc_peak < <(median_spread gcc)
  printf '%s: %d sources, %d lines, %d syntax errors, %d warnings\n' "$1" "${#sources[@]}" \
    "$(cat "${sources[@]}" | wc -l)" "$(grep -c 'syntax error' fen.err)" "$(grep -c ': Warning: ' fen.err)"
  awk -v n="$one" -v nl="$one_lo" -v nh="$one_hi" -v a="$all" -v al="$all_lo" -v ah="$all_hi" \
      -v g1="$g1" -v g1l="$g1_lo" -v g1h="$g1_hi" -v g="$gcc" -v gl="$gcc_lo" -v gh="$gcc_hi" \
      -v np="$one_peak" -v gp="$gcc_peak" 'BEGIN {
    printf "  fen one core  %6.2f s (%.2f-%.2f)  ratio %.2f  peak %d KiB\n", n, nl, nh, (g1 > 0 ? n / g1 : 0), np
    printf "  gcc one core  %6.2f s (%.2f-%.2f)\n", g1, g1l, g1h
    printf "  fen default   %6.2f s (%.2f-%.2f)  ratio %.2f\n", a, al, ah, (g > 0 ? a / g : 0)
    printf "  gcc           %6.2f s (%.2f-%.2f)  peak %d KiB\n", g, gl, gh, gp }'
}

for base in lua+lua madler+zlib redis+redis libuv+libuv facebook+zstd nginx+nginx; do
  name=${base#*+}
  snapshot "$base" "$work/$name" || continue
  cd "$work/$name" || exit 0
  codebase_"$name" && report "$name"
done

mkdir "$work/sqlite" && cd "$work/sqlite" || exit 0
if "$here/../common/sqlite-amalgamation" "$cache"; then
  sources=(sqlite3.c) flags=() dialect=c99 std=c99
  report "SQLite amalgamation"
else
  echo "SQLite amalgamation: no package: skipped"
fi
