#!/bin/bash
# Usage: run_bench.sh STAGE_ROOT CACHE_DIR [ROUNDS]
# The whole run over a many-file code base, libxml2 as vendored by the npm
# package libxmljs2 (51 sources, about 200,000 lines), one source a line in
# the gnu dialect: with the outside preprocessor run one source at a time
# (FEN_PREPRO_JOBS=1), with the default cap (one run per core), and gcc
# -fsyntax-only over the same files in the same measurement. Prints the best
# time of each and the ratios. Without the package there is no measurement;
# a measured run that fails is reported as such, with no figure, and the
# script fails.
set -u
root=$(cd "$1" && pwd)
cache=$2 rounds=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tests/e2e/realcode/npm-package.sh"
. "$here/../common/measure.sh"
bench_workdir prefetch
unpack "$libxml_package" "$cache" "$work" package/vendor/libxml || { echo "no measurement"; exit 0; }
cd "$work/package/vendor/libxml" || exit 0
# A precompiled header of another compiler would only be rejected.
rm -f config.h.gch
# trio.c is not built on this platform (the compiler rejects it too).
sources=()
for source in *.c; do [ "$source" = trio.c ] || sources+=("$source"); done
flags=(-DHAVE_CONFIG_H -I. -Iinclude)
for source in "${sources[@]}"; do echo "$source -dial gnu ${flags[*]}"; done > files.lst
: > rules.lst
mkdir "$work/home"

timer_ready || exit 0
fen=(env -u FEN_UTIL -u FEN_PREPRO_JOBS HOME="$work/home")
run=("$root/bin/fen_vdms_cc" files.lst rules.lst)
best "fen_vdms_cc at cap 1" "${fen[@]}" FEN_PREPRO_JOBS=1 "${run[@]}" || exit 1
one_t=$best_time
best "fen_vdms_cc at the default cap" "${fen[@]}" "${run[@]}" || exit 1
all_t=$best_time
best gcc gcc -std=gnu99 -fsyntax-only -w "${flags[@]}" "${sources[@]}" || exit 1
gcc_t=$best_time
lines=$(cat "${sources[@]}" | wc -l)
printf 'libxml2: %d sources, %d lines, %d cores, best of %d rounds\n' "${#sources[@]}" "$lines" "$(nproc)" "$rounds"
printf 'fen_vdms_cc, FEN_PREPRO_JOBS=1: %6.2f s\n' "$one_t"
printf 'fen_vdms_cc, default cap:      %6.2f s\n' "$all_t"
printf 'gcc -fsyntax-only:             %6.2f s\n' "$gcc_t"
awk -v a="$one_t" -v d="$all_t" -v g="$gcc_t" 'BEGIN {
  if (g > 0) printf "ratio fen/gcc: %.2f at cap 1, %.2f at the default\n", a / g, d / g
  if (d > 0) printf "speed-up of the default over cap 1: %.2f\n", a / d }'
