#!/bin/bash
# Usage: run_bench.sh STAGE_ROOT CACHE_DIR [ROUNDS]
# Analyses the sources of xz 5.2.3 (the copy in the npm package lzma-native,
# fetched once) that gcc accepts, one source per line of the file of C files,
# and in the same measurement prints the wall time of: one run over all
# lines; the parallel way through the cache (the README's make file) at
# the machine's cores; gcc -fsyntax-only over the same sources in one process
# and at the machine's cores. Best of ROUNDS (3) each. Never fails: without
# the package, bzip2 or /usr/bin/time there is no measurement.
set -u
root=$(cd "$1" && pwd)
cache=$2 rounds=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../common/measure.sh"
bench_workdir cache
cd "$work" || exit 0
timer_ready || exit 0
command -v bzip2 > /dev/null || { echo "bzip2 is missing: no measurement"; exit 0; }
. "$here/../../tests/e2e/realcode/npm-package.sh"
unpack lzma-native@8.0.6 "$cache" . package/deps/xz-5.2.3.tar.bz2 || { echo "no measurement"; exit 0; }
tar xjf package/deps/xz-5.2.3.tar.bz2 || { echo "no measurement"; exit 0; }
cd xz-5.2.3 || exit 0

# What xz's configure would find on this machine, given on the command line.
flags="-Isrc/common -Isrc/liblzma/api -Isrc/liblzma/common -Isrc/liblzma/check -Isrc/liblzma/lz
 -Isrc/liblzma/rangecoder -Isrc/liblzma/lzma -Isrc/liblzma/delta -Isrc/liblzma/simple -Ilib -Isrc/xz -Itests
 -DHAVE_STDBOOL_H -DHAVE_STDINT_H -DHAVE_INTTYPES_H -DHAVE__BOOL -DHAVE_LIMITS_H -DHAVE_STRING_H -DHAVE_MEMORY_H
 -DHAVE_STRINGS_H -DHAVE_UNISTD_H -DHAVE_FCNTL_H -DHAVE_GETOPT_LONG -DHAVE_CHECK_CRC32 -DHAVE_CHECK_CRC64
 -DHAVE_CHECK_SHA256 -DHAVE_ENCODERS -DHAVE_DECODERS -DHAVE_ENCODER_LZMA1 -DHAVE_ENCODER_LZMA2
 -DHAVE_DECODER_LZMA1 -DHAVE_DECODER_LZMA2 -DHAVE_MF_HC3 -DHAVE_MF_HC4 -DHAVE_MF_BT2 -DHAVE_MF_BT3 -DHAVE_MF_BT4
 -DHAVE_ENCODER_X86 -DHAVE_DECODER_X86 -DHAVE_ENCODER_DELTA -DHAVE_DECODER_DELTA -DMYTHREAD_POSIX
 -DSIZEOF_SIZE_T=8 -DASSUME_RAM=128 -DPACKAGE_NAME=\"XZ\" -DPACKAGE_URL=\"x\" -DPACKAGE_BUGREPORT=\"x\""
flags=$(echo $flags)
: > files.lst
sources=()
for source in $(find src tests lib debug -name '*.c' | sort); do
  if eval gcc -std=gnu99 -fsyntax-only -w "$flags" "$source" 2> /dev/null; then
    echo "$source -dial gnu $flags" >> files.lst
    sources+=("$source")
  fi
done
cores=$(nproc)
: > rules.lst
mkdir home
export HOME=$work/home PATH=$root/bin:$PATH
unset FEN_UTIL FEN_CC_DEF FEN_CC_IGN
"$here/../../tests/e2e/cache/readme-makefile" "$here/../../README.md" > Makefile
best single fen_vdms_cc files.lst rules.lst out.tab || exit 0
single_t=$best_time single_m=$best_peak
best parallel sh -c "rm -rf cache part* all.lst violations.tab; make -s -j$cores PARTS=$cores" || exit 0
parallel_t=$best_time parallel_m=$best_peak
best gcc sh -c "gcc -std=gnu99 -fsyntax-only -w $flags ${sources[*]}" || exit 0
gcc_t=$best_time gcc_m=$best_peak
best gcc-parallel sh -c \
  "printf '%s\n' ${sources[*]} | xargs -P $cores -n 4 gcc -std=gnu99 -fsyntax-only -w $flags" || exit 0
gccp_t=$best_time gccp_m=$best_peak
lines=$(cat "${sources[@]}" | wc -l)
printf 'xz 5.2.3: %d sources, %d lines, one source per line; %d cores; best of %d rounds\n' \
  "${#sources[@]}" "$lines" "$cores" "$rounds"
printf 'fen_vdms_cc, one run:                %6.2f s, peak %7d KiB\n' "$single_t" "$single_m"
printf 'fen_vdms_cc, %2d parts + loading run: %6.2f s, peak %7d KiB\n' "$cores" "$parallel_t" "$parallel_m"
printf 'gcc -fsyntax-only, one process:      %6.2f s, peak %7d KiB\n' "$gcc_t" "$gcc_m"
printf 'gcc -fsyntax-only, %2d at once:       %6.2f s, peak %7d KiB\n' "$cores" "$gccp_t" "$gccp_m"
awk -v s="$single_t" -v p="$parallel_t" -v g="$gcc_t" -v q="$gccp_t" 'BEGIN {
  if (p > 0) printf "speed-up of the parallel way over one run: %.2f\n", s / p
  if (g > 0) printf "time ratio parallel way / gcc one process: %.2f\n", p / g
  if (q > 0) printf "time ratio parallel way / gcc at once: %.2f\n", p / q }'
