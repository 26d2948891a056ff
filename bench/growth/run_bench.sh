#!/bin/bash
# Usage: run_bench.sh STAGE_ROOT [ROUNDS]
# Front-end costs that must grow linearly with the input: 100,000 local
# declarations in one block, 40,000 labels in one function, 20,000 forward
# gotos and 10,000 array dimensions, and the shapes that stack the parser:
# 100,000 case labels on one statement, an else-if chain of 100,000 and
# 100,000 nested parentheses, each against as many file-scope declarations
# and against a tenth of itself, in alternating rounds through the staged
# checker. Prints the median time of each with its spread, the ratio to its
# file-scope counterpart and how much longer it takes than its tenth (10 is
# linear). A measured run that fails is reported as such, with no figure,
# and the script fails.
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
    if (kind == "parens") {
      printf "int v = "; for (i = 0; i < n; ++i) printf "("; printf "1"; for (i = 0; i < n; ++i) printf ")"
      print ";"; exit
    }
    print "void f(int x) {"
    if (kind == "locals") for (i = 0; i < n; ++i) printf "int v%d;\n", i
    if (kind == "labels") for (i = 0; i < n; ++i) printf "l%d: ;\n", i
    if (kind == "gotos") { for (i = 0; i < n; ++i) printf "goto l%d;\n", i; for (i = 0; i < n; ++i) printf "l%d: ;\n", i }
    if (kind == "cases") { print "switch (x) {"; for (i = 0; i < n; ++i) printf "case %d:\n", i; print "x++; }" }
    if (kind == "elseif") { print "if (x == 0) x = 1;"; for (i = 1; i < n; ++i) printf "else if (x == %d) x = %d;\n", i, i + 1 }
    print "}" }'
}

printf '%d cores, load %s, %d alternating rounds\n' "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)" "$rounds"
for case in "locals 100000" "labels 40000" "gotos 20000" "dims 10000" "cases 100000" "elseif 100000" \
            "parens 100000"; do
  read -r kind count <<< "$case"
  tenth=$((count / 10))
  case_text "$kind" "$count" > "$kind.c"
  case_text "$kind" "$tenth" > "${kind}_tenth.c"
  case_text file "$count" > "file$count.c"
  echo "$kind.c -dial c99" > "$kind.lst"
  echo "${kind}_tenth.c -dial c99" > "${kind}_tenth.lst"
  echo "file$count.c -dial c99" > "file$count.lst"
  cmd_case=(env -u FEN_UTIL HOME="$work/home" "$root/bin/fen_vdms_cc" "$kind.lst" rules.lst)
  cmd_tenth=(env -u FEN_UTIL HOME="$work/home" "$root/bin/fen_vdms_cc" "${kind}_tenth.lst" rules.lst)
  cmd_base=(env -u FEN_UTIL HOME="$work/home" "$root/bin/fen_vdms_cc" "file$count.lst" rules.lst)
  alternate case tenth base || exit 1
  read -r t lo hi _ < <(median_spread case)
  read -r s _ < <(median_spread tenth)
  read -r b blo bhi _ < <(median_spread base)
  awk -v k="$kind" -v n="$count" -v t="$t" -v lo="$lo" -v hi="$hi" -v s="$s" -v b="$b" -v blo="$blo" -v bhi="$bhi" 'BEGIN {
    printf "%-7s %6d: %6.2f s (%.2f-%.2f), file scope %6.2f s (%.2f-%.2f), ratio %.2f; a tenth %6.2f s, x%.1f\n",
      k, n, t, lo, hi, b, blo, bhi, (b > 0 ? t / b : 0), s, (s > 0 ? t / s : 0) }'
done
