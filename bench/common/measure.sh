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
