#!/bin/bash
# Usage: run_bench.sh STAGE_ROOT MIRROR_DIR
# Peak memory of the whole run, as a new user would measure it: one source per
# line of the file of C files, a file of rules that does nothing, on git (its
# top level and builtin/, over 300 sources), redis and nginx from the git
# snapshots under MIRROR_DIR (OWNER+NAME/repo), beside gcc -fsyntax-only on the
# same sources. Prints per code base the peak, per source and per source line
# of both, and for git the peak of the first eighth, quarter and half of its
# sources too, so that growth with the sources shows. A code base that cannot
# be had, or whose measured run fails, gets no figures; never fails.
set -u
root=$(cd "$1" && pwd)
mirror=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../common/measure.sh"
. "$here/../common/codebases.sh"
bench_workdir memory
timer_ready || exit 0
mkdir "$work/home"
: > "$work/rules.lst"
printf '%d cores, load %s\n' "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"

# peak_of COUNT: the checker's peak KiB over the first COUNT sources, in one_peak.
peak_of() {
  local s
  for s in "${sources[@]:0:$1}"; do echo "$s -dial $dialect ${flags[*]}"; done > files.lst
  measure "fen_vdms_cc on $1 sources" env -u FEN_UTIL HOME="$work/home" "$root/bin/fen_vdms_cc" files.lst \
    "$work/rules.lst"
}

# per NAME PEAK-KIB SOURCES LINES: one line of figures.
per() {
  awk -v n="$1" -v k="$2" -v s="$3" -v l="$4" 'BEGIN {
    printf "  %-12s peak %7.1f MB  %7.2f MB per source  %6.2f kB per source line\n",
      n, k / 1024, (s > 0 ? k / 1024 / s : 0), (l > 0 ? k * 1.024 / l : 0) }'
}

# report NAME [steps]: the figures of the current code base.
report() {
  local count=${#sources[@]} lines
  lines=$(cat "${sources[@]}" | wc -l)
  printf '%s: %d sources, %d lines\n' "$1" "$count" "$lines"
  measure gcc gcc "-std=$std" -fsyntax-only -w "${flags[@]}" "${sources[@]}" || return
  local gcc_peak=$one_peak
  if [ "${2:-}" = steps ]; then
    local part
    for part in 8 4 2; do
      local n=$((count / part))
      peak_of "$n" || return
      per "first $n" "$one_peak" "$n" "$(cat "${sources[@]:0:$n}" | wc -l)"
    done
  fi
  peak_of "$count" || return
  per fen_vdms_cc "$one_peak" "$count" "$lines"
  per gcc "$gcc_peak" "$count" "$lines"
}

# run OWNER+NAME LABEL [steps]: the code base from its snapshot.
run() {
  local dir=$work/${1#*+}
  snapshot "$1" "$dir" || return
  (cd "$dir" && "codebase_${1#*+}" && report "$2" "${3:-}")
  rm -rf "$dir"
}

run git+git "git" steps
run redis+redis redis
run nginx+nginx nginx
echo "PostgreSQL: no snapshot can be had here (over the snapshot size limit): no figures"
