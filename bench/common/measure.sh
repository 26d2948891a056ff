# Timing helpers of the benchmark scripts (sourced). The caller sets rounds.

timer_ready() {
  [ -x /usr/bin/time ] && return 0
  echo "/usr/bin/time is missing (Debian package time): no measurement"
  return 1
}

# "seconds peak-KiB" of one run of the command.
measure() { /usr/bin/time -f '%e %M' -o one.txt "$@" > /dev/null 2>&1; cat one.txt; }

best() { # label command...: the fastest of the rounds and the largest peak
  local label=$1 t m best_t="" peak=0
  shift
  for ((r = 0; r < rounds; ++r)); do
    read -r t m < <(measure "$@")
    if [ -z "$best_t" ] || awk -v a="$t" -v b="$best_t" 'BEGIN { exit !(a < b) }'; then best_t=$t; fi
    [ "$m" -gt "$peak" ] && peak=$m
  done
  printf '%s %s %s\n' "$label" "$best_t" "$peak"
}

# Alternating rounds: "alternate LABEL..." runs, rounds times, the command of
# each label in turn (the caller sets the array cmd_LABEL) and appends
# "seconds peak-KiB" to LABEL.times in the working directory.
alternate() {
  local label r
  for label; do : > "$label.times"; done
  for ((r = 0; r < rounds; ++r)); do
    for label; do
      local -n command="cmd_$label"
      measure "${command[@]}" >> "$label.times"
    done
  done
}

# "median min max peak" of a label's alternating rounds.
median_spread() {
  sort -n "$1.times" | awk '{ t[NR] = $1; if ($2 > peak) peak = $2 }
    END { printf "%s %s %s %d\n", t[int((NR + 1) / 2)], t[1], t[NR], peak }'
}
