#!/bin/bash
# Usage: run_bench.sh STAGE_ROOT MIRROR_DIR [ROUNDS [CORES]]
# The model cache on redis and nginx (git snapshots under MIRROR_DIR, as the
# real-code benchmark takes them), one source per line of the file of C
# files, measured side by side in alternating rounds: one uncached run; the
# first run with -cacheon (every model analysed, written and loaded back); a
# run with -cacheon -noupdate (every model loaded); the parallel way of the
# README (its make file, PARTS=CORES, make -jCORES) from an empty cache, and
# one uncached run, both on CORES processors (4). Prints the median wall time
# of each and its ratio to the uncached run on every processor, the way's also
# to the uncached run on as many processors, the processor time of the
# uncached run and of the way, the least time any way can take on CORES
# processors, and the size of the cache folder. A code base that cannot
# be had, or whose run fails, gets no figures; never fails.
set -u
root=$(cd "$1" && pwd)
mirror=$2 rounds=${3:-3} cores=${4:-4}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../common/measure.sh"
. "$here/../common/codebases.sh"
bench_workdir cache
timer_ready || exit 0
command -v make > /dev/null || { echo "make is missing: no measurement"; exit 0; }
mkdir "$work/home"
: > "$work/none.rl"
echo "$work/none.rl" > "$work/rules.lst"
export HOME=$work/home PATH=$root/bin:$PATH
unset FEN_UTIL FEN_CC_DEF FEN_CC_IGN FEN_CC_MAC FEN_PREPRO_JOBS
allowed=$(taskset -cp $$ 2> /dev/null | sed 's/.*: //')
[ -n "$allowed" ] || { echo "taskset is missing (Debian package util-linux): no measurement"; exit 0; }
way_cpus=$(seq -s, 0 $((cores - 1)))
printf '%d cores, load %s, %d alternating rounds, the parallel way on processors %s\n' "$(nproc)" \
  "$(cut -d' ' -f1-3 /proc/loadavg)" "$rounds" "$way_cpus"

cmd_uncached=(fen_vdms_cc files.lst rules.lst out.tab)
cmd_cached=(sh -c 'rm -rf cache && fen_vdms_cc cached.lst rules.lst out.tab')
cmd_reload=(fen_vdms_cc reload.lst rules.lst out.tab)
cmd_way=(sh -c "rm -rf cache part* all.lst violations.tab* && taskset -c $way_cpus make -s -j$cores PARTS=$cores")
cmd_uncached_on_cores=(taskset -c "$way_cpus" fen_vdms_cc files.lst rules.lst out.tab)

# report NAME: the four ways over the prepared code base, in its folder.
report() {
  local s
  for s in "${sources[@]}"; do echo "$s -dial $dialect ${flags[*]}"; done > files.lst
  sed 's/^/-cacheon /' files.lst > cached.lst
  sed 's/^/-cacheon -noupdate /' files.lst > reload.lst
  cp "$work/rules.lst" rules.lst
  "$here/../../tests/e2e/cache/readme-makefile" "$here/../../README.md" > Makefile
  # The reload rounds load the files the run before them wrote.
  "${cmd_cached[@]}" > /dev/null 2>&1
  alternate uncached cached reload way uncached_on_cores || { echo "$1: no figures"; return; }
  local label u u_on_cores t lo hi peak
  read -r u _ _ _ < <(median_spread uncached)
  read -r u_on_cores _ _ _ < <(median_spread uncached_on_cores)
  printf '%s: %d sources, %d lines, cache folder %s\n' "$1" "${#sources[@]}" "$(cat "${sources[@]}" | wc -l)" \
    "$(du -sh cache | cut -f1)"
  for label in uncached cached reload way uncached_on_cores; do
    read -r t lo hi peak < <(median_spread $label)
    awk -v l="$label" -v t="$t" -v lo="$lo" -v hi="$hi" -v p="$peak" -v u="$u" 'BEGIN {
      printf "  %-17s %6.2f s (%.2f-%.2f)  %.2f of uncached  peak %d KiB\n", l, t, lo, hi, (u > 0 ? t / u : 0), p }'
  done
  read -r t _ _ _ < <(median_spread way)
  awk -v t="$t" -v u="$u_on_cores" -v c="$cores" 'BEGIN {
    printf "  the way on %d processors: %.2f of the uncached run on as many\n", c, (u > 0 ? t / u : 0) }'
  # Every way analyses what the uncached run analyses: on CORES processors
  # none can take less than that processor time spread over them.
  awk -v cpu="$(median_cpu uncached)" -v way="$(median_cpu way)" -v u="$u" -v c="$cores" 'BEGIN {
    printf "  processor time: uncached %.2f s, the way %.2f s; the least any way can take on %d processors %.2f s, %.2f of uncached\n",
      cpu, way, c, cpu / c, (u > 0 ? cpu / c / u : 0) }'
}

for name in redis nginx; do
  snapshot "$name+$name" "$work/$name" || continue
  cd "$work/$name" || continue
  codebase_"$name" && report "$name"
done
