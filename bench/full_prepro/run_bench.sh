#!/bin/bash
# Usage: run_bench.sh FULL_PREPRO DEFINITIONS_FILE WORK_DIR [FILES [LINES [ROUNDS]]]
# Generates a corpus of macro-heavy C sources that include the standard headers, preprocesses it
# with full_prepro and with gcc -E -C in the same run, and prints both times and the ratio; a
# measured run that fails is reported as such, with no figure, and the script fails.
set -u
here=$(cd "$(dirname "$0")" && pwd)
fp=$1 def=$2 work=$3
files=${4:-40} lines=${5:-3000} rounds=${6:-3}
mkdir -p "$work"
cd "$work" || exit 0

cat > common.h <<'H'
#ifndef COMMON_H
#define COMMON_H
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#define MIN(a, b) ((a) < (b) ? (a) : (b))
#define MAX(a, b) ((a) > (b) ? (a) : (b))
#define CLAMP(x, lo, hi) MIN(MAX((x), (lo)), (hi))
#define SQUARE(x) ((x) * (x))
#define FIELD(s, f) ((s)->f)
#define CHECK(c) do { if (!(c)) { fprintf(stderr, "%s:%d\n", __FILE__, __LINE__); abort(); } } while (0)
#define LIMIT 1024
#define NAME(p, n) p##_##n
#define STR(x) #x
struct item { int key; long value; const char *label; };
#endif
H
for ((f = 0; f < files; ++f)); do
  {
    echo '#include "common.h"'
    echo "/* generated source $f */"
    for ((i = 0; i < lines / 10; ++i)); do
      echo "static long NAME(fn$f, $i)(struct item *it, int n) {"
      echo "  long acc = 0; // accumulate"
      echo "  CHECK(it != NULL && n < LIMIT);"
      echo "  for (int k = 0; k < n; ++k)"
      echo "    acc += CLAMP(FIELD(it + k, value), -LIMIT, LIMIT) + SQUARE(k);"
      echo "#if LIMIT > 512"
      echo "  acc = MAX(acc, (long)strlen(STR(fn$f)));"
      echo "#endif"
      echo "  return MIN(acc, LIMIT * 2L); }"
      echo
    done
  } > "src$f.c"
done

. "$here/../common/measure.sh"
seconds() { date +%s.%N; }
# Sets taken: the time of the rounds over the sources; fails, having said so,
# at the first run that fails.
time_runs() { # label command rounds source...
  local label=$1 command=$2 times=$3 start end source r
  shift 3
  start=$(seconds)
  for ((r = 0; r < times; ++r)); do
    for source in "$@"; do
      "$command" "$source" > /dev/null 2>&1 || { run_failed "$label on $source" $?; return 1; }
    done
  done
  end=$(seconds)
  taken=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
}
fp_one() { "$fp" -C -dial gnu -ddef "$def" "$1" out_fp.txt; }
gcc_one() { gcc -E -C "$1" -o out_gcc.txt; }

corpus=()
for ((f = 0; f < files; ++f)); do corpus+=("src$f.c"); done
time_runs full_prepro fp_one "$rounds" "${corpus[@]}" || exit 1
fp_time=$taken
time_runs "gcc -E -C" gcc_one "$rounds" "${corpus[@]}" || exit 1
gcc_time=$taken
printf 'corpus: %d files of %d lines, %d rounds\n' "$files" "$lines" "$rounds"
printf 'full_prepro: %s s\ngcc -E -C:   %s s\n' "$fp_time" "$gcc_time"
awk -v a="$fp_time" -v b="$gcc_time" 'BEGIN { if (b > 0) printf "ratio:       %.2f (goal at most 1.5)\n", a / b }'
if timer_ready; then
  measure full_prepro "$fp" -C -dial gnu -ddef "$def" src0.c out_fp.txt || exit 1
  printf 'full_prepro peak memory on one file: %s KiB\n' "$one_peak"
fi

# A line of null characters is read in linear time: four times the line, about four times the time.
for size in 262144 1048576; do
  { printf 'int a;'; head -c "$size" /dev/zero; printf 'int b;\n'; } > "nul$size.c"
  time_runs full_prepro fp_one 1 "nul$size.c" || exit 1
  fp_nul=$taken
  time_runs "gcc -E -C" gcc_one 1 "nul$size.c" || exit 1
  gcc_nul=$taken
  printf 'a line of %d null characters: full_prepro %s s, gcc -E -C %s s\n' "$size" "$fp_nul" "$gcc_nul"
done
exit 0
