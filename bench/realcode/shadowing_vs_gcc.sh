#!/bin/bash
# Usage: shadowing_vs_gcc.sh STAGE_ROOT MIRROR_DIR
# The cookbook shadowing rule against gcc -Wshadow on zlib, lua and redis
# from their git snapshots under MIRROR_DIR (OWNER+NAME/repo), each with the
# dialect and flags its build uses: the count of each, the warnings of one
# that the other lacks (file:line:name), and the processor time the rule
# takes, read from the rule's own process. Never fails.
set -u
root=$(cd "$1" && pwd)
mirror=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../common/measure.sh"
bench_workdir shadowing
mkdir "$work/home"
cat > "$work/start.rl" <<'RULE'
rule START
proc cpuTicks {} {
    set f [open /proc/self/stat]
    set stat [read $f]
    close $f
    set fields [string range $stat [expr {[string last ")" $stat] + 2}] end]
    expr {[lindex $fields 11] + [lindex $fields 12]}
}
set ::startTicks [cpuTicks]
RULE
cat > "$work/stop.rl" <<'RULE'
rule STOP
ViolationRaw time 0 TIME "[expr {([cpuTicks] - $::startTicks) * 1000 / [exec getconf CLK_TCK]}]"
RULE
printf '%s\n' "$work/start.rl" "$root/Scripts/cookbook/shadowing.rl" "$work/stop.rl" > "$work/rules.lst"

snapshot() { # OWNER+NAME DIR
  local git_dir=$mirror/$1/repo
  [ -n "$mirror" ] && [ -d "$git_dir" ] || { echo "$1: no snapshot under '$mirror': skipped"; return 1; }
  mkdir -p "$2" && git --git-dir="$git_dir" archive HEAD | tar -x -C "$2"
}

# compare NAME: sources, flags, dialect and std set by the caller.
compare() {
  local s
  for s in "${sources[@]}"; do echo "$s -dial $dialect ${flags[*]}"; done > files.lst
  env -u FEN_UTIL HOME="$work/home" "$root/bin/fen_vdms_cc" files.lst "$work/rules.lst" fen.tab > /dev/null 2> fen.err ||
    { echo "$1: the checker failed"; tail -3 fen.err; return; }
  awk -F'\t' '$4 == "\"SHADOWING\"" { gsub(/"/, "", $1); split($5, w, " "); gsub(/"/, "", w[1]); print $1 ":" $3 ":" w[1] }' \
    fen.tab | sort > fen.keys
  gcc "-std=$std" -Wshadow -fsyntax-only "${flags[@]}" "${sources[@]}" 2>&1 |
    sed -n "s/^\([^:]*\):\([0-9]*\):[0-9]*: warning: declaration of ‘\([^’]*\)’ shadows.*/\1:\2:\3/p" | sort > gcc.keys
  printf '%s: rule %d, gcc -Wshadow %d, rule time %s ms\n' "$1" "$(wc -l < fen.keys)" "$(wc -l < gcc.keys)" \
    "$(awk -F'\t' '$4 == "\"TIME\"" { gsub(/"/, "", $5); print $5 }' fen.tab)"
  comm -13 fen.keys gcc.keys | sed 's/^/  gcc only:  /'
  comm -23 fen.keys gcc.keys | sed 's/^/  rule only: /'
}

if snapshot madler+zlib "$work/zlib"; then
  cd "$work/zlib" && sources=(*.c) flags=() dialect=c99 std=c99 && compare zlib
fi
if snapshot lua+lua "$work/lua"; then
  cd "$work/lua" && sources=() flags=() dialect=c99 std=c99
  for s in *.c; do [ "$s" = onelua.c ] || sources+=("$s"); done
  compare lua
fi
if snapshot redis+redis "$work/redis"; then
  cd "$work/redis/src" && sh mkreleasehdr.sh > /dev/null 2>&1
  sources=() dialect=gnu std=gnu11
  flags=(-I../deps/hiredis -I../deps/linenoise -I../deps/lua/src -I../deps/hdr_histogram -I../deps/fpconv -I../deps/fast_float)
  for s in *.c; do [[ $s == ae_?*.c ]] || sources+=("$s"); done
  compare redis
fi
exit 0
