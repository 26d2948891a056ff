#!/bin/bash
# Usage: run_bench.sh STAGE_ROOT [ROUNDS]
# Front-end costs that must grow linearly with the input: 100,000 local
# declarations in one block, 40,000 labels in one function, 20,000 forward
# gotos and 10,000 array dimensions, each against as many file-scope
# declarations, 320,000 function definitions in one file against 10,000, and
# the shapes that stack the parser, each against a tenth of itself: 100,000
# case labels on one statement, an else-if chain of 100,000 and 100,000
# nested parentheses; and a definitions file of 200,000 macros read by the
# own preprocessor against the outside one; in alternating rounds through the
# staged checker. Prints the median time of each with its spread and the
# ratio to its counterpart (for the functions and the stacking shapes, of the
# time per function or level: 1 is linear). A measured run that fails is
# reported as such, with no figure, and the script fails.
set -u
root=$(cd "$1" && pwd)
rounds=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../common/measure.sh"
bench_workdir growth
cd "$work" || exit 0
timer_ready || exit 0
mkdir home
: > rules.lst

# case_text KIND COUNT: the C text of one case.
case_text() {
  awk -v kind="$1" -v n="$2" 'BEGIN {
    if (kind == "file") { for (i = 0; i < n; ++i) printf "int v%d;\n", i; exit }
    if (kind == "dims") { printf "int a"; for (i = 0; i < n; ++i) printf "[1]"; print ";"; exit }
    if (kind == "functions") { for (i = 0; i < n; ++i) printf "int f%d(int a) { return a; }\n", i; exit }
    if (kind == "parens") {
      printf "int v = "; for (i = 0; i < n; ++i) printf "("; printf "1"; for (i = 0; i < n; ++i) printf ")"
      print ";"; exit
    }
    if (kind == "cases" || kind == "elseif") print "int x;"
    print "void f(void) {"
    if (kind == "locals") for (i = 0; i < n; ++i) printf "int v%d;\n", i
    if (kind == "labels") for (i = 0; i < n; ++i) printf "l%d: ;\n", i
    if (kind == "gotos") { for (i = 0; i < n; ++i) printf "goto l%d;\n", i; for (i = 0; i < n; ++i) printf "l%d: ;\n", i }
    if (kind == "cases") { print "switch (x) {"; for (i = 0; i < n; ++i) printf "case %d:\n", i; print "x++; }" }
    if (kind == "elseif") { print "if (x == 0) x = 1;"; for (i = 1; i < n; ++i) printf "else if (x == %d) x = %d;\n", i, i + 1 }
    print "}" }'
}

# pair CASE BASE: runs the checker on CASE.lst and BASE.lst in alternating
# rounds and sets t lo hi (the case's median and spread) and b blo bhi.
pair() {
  cmd_case=(env -u FEN_UTIL HOME="$work/home" "$root/bin/fen_vdms_cc" "$1.lst" rules.lst)
  cmd_base=(env -u FEN_UTIL HOME="$work/home" "$root/bin/fen_vdms_cc" "$2.lst" rules.lst)
  alternate case base || exit 1
  read -r t lo hi _ < <(median_spread case)
  read -r b blo bhi _ < <(median_spread base)
}

# source_case NAME KIND COUNT: NAME.c and the file of C files NAME.lst.
source_case() {
  case_text "$2" "$3" > "$1.c"
  echo "$1.c -dial c99" > "$1.lst"
}

printf '%d cores, load %s, %d alternating rounds\n' "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)" "$rounds"
for case in "locals 100000" "labels 40000" "gotos 20000" "dims 10000"; do
  read -r kind count <<< "$case"
  source_case "$kind" "$kind" "$count"
  source_case "file$count" file "$count"
  pair "$kind" "file$count"
  awk -v k="$kind" -v n="$count" -v t="$t" -v lo="$lo" -v hi="$hi" -v b="$b" -v blo="$blo" -v bhi="$bhi" 'BEGIN {
    printf "%-7s %6d: %6.2f s (%.2f-%.2f), file scope %6.2f s (%.2f-%.2f), ratio %.2f\n",
      k, n, t, lo, hi, b, blo, bhi, (b > 0 ? t / b : 0) }'
done

few=10000 many=320000
source_case "functions$few" functions "$few"
source_case "functions$many" functions "$many"
pair "functions$many" "functions$few"
awk -v n="$many" -v m="$few" -v t="$t" -v lo="$lo" -v hi="$hi" -v b="$b" -v blo="$blo" -v bhi="$bhi" 'BEGIN {
  printf "functions %6d: %6.2f s (%.2f-%.2f), %d: %6.2f s (%.2f-%.2f), per function %.2f\n",
    n, t, lo, hi, m, b, blo, bhi, (b > 0 ? (t / n) / (b / m) : 0) }'

for case in "cases 100000" "elseif 100000" "parens 100000"; do
  read -r kind count <<< "$case"
  tenth=$((count / 10))
  source_case "$kind$count" "$kind" "$count"
  source_case "$kind$tenth" "$kind" "$tenth"
  pair "$kind$count" "$kind$tenth"
  awk -v k="$kind" -v n="$count" -v m="$tenth" -v t="$t" -v lo="$lo" -v hi="$hi" -v b="$b" -v blo="$blo" -v bhi="$bhi" 'BEGIN {
    printf "%-7s %6d: %6.2f s (%.2f-%.2f), %d: %6.2f s (%.2f-%.2f), per level %.2f\n",
      k, n, t, lo, hi, m, b, blo, bhi, (b > 0 ? (t / n) / (b / m) : 0) }'
done

awk 'BEGIN { for (i = 0; i < 200000; ++i) printf "D MACRO_%d %d\n", i, i }' > big.def
echo 'int x;' > small.c
echo "small.c -ddef big.def -nocccp" > defs_direct.lst
echo "small.c -ddef big.def" > defs_full.lst
pair defs_direct defs_full
awk -v t="$t" -v lo="$lo" -v hi="$hi" -v b="$b" -v blo="$blo" -v bhi="$bhi" 'BEGIN {
  printf "defs    200000: %6.2f s (%.2f-%.2f), full mode %6.2f s (%.2f-%.2f), ratio %.2f\n",
    t, lo, hi, b, blo, bhi, (b > 0 ? t / b : 0) }'
