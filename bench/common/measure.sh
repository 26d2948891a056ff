# Timing helpers of the benchmark scripts (sourced). The caller sets rounds.

# Sets work to a new folder, removed when the script ends.
bench_workdir() { # name
  work=$(mktemp -d "${TMPDIR:-/tmp}/fen-bench-$1.XXXXXX") || exit 0
  trap 'rm -rf "$work"' EXIT
}

timer_ready() {
  [ -x /usr/bin/time ] && return 0
  echo "/usr/bin/time is missing (Debian package time): no measurement"
  return 1
}

# A measured run that fails measures nothing: say so and give no figure.
run_failed() { # label status
  echo "$1: the measured run failed with status $2: no measurement"
  return 1
}

# Sets one_time, one_peak and one_cpu (seconds, peak KiB, processor seconds
# of the command and its children) from one run of the command; fails, having
# said so, when the command does.
measure() { # label command...
  local label=$1 status user system
  shift
  /usr/bin/time -f '%e %M %U %S' -o one.txt "$@" > /dev/null 2>&1
  status=$?
  [ "$status" -eq 0 ] || { run_failed "$label" "$status"; return 1; }
  read -r one_time one_peak user system < one.txt
  one_cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
}

# Sets best_time and best_peak: the fastest of the rounds and the largest
# peak; fails, having said so, at the first run that fails.
best() { # label command...
  local label=$1 r
  shift
  best_time="" best_peak=0
  for ((r = 0; r < rounds; ++r)); do
    measure "$label" "$@" || return 1
    if [ -z "$best_time" ] || awk -v a="$one_time" -v b="$best_time" 'BEGIN { exit !(a < b) }'; then
      best_time=$one_time
    fi
    [ "$one_peak" -gt "$best_peak" ] && best_peak=$one_peak
  done
  return 0
}

# Alternating rounds: "alternate LABEL..." runs, rounds times, the command of
# each label in turn (the caller sets the array cmd_LABEL) and appends
# "seconds peak-KiB processor-seconds" to LABEL.times in the working
# directory; fails, having said so, at the first run that fails.
alternate() {
  local label r
  for label; do : > "$label.times"; done
  for ((r = 0; r < rounds; ++r)); do
    for label; do
      local -n command="cmd_$label"
      measure "$label" "${command[@]}" || return 1
      echo "$one_time $one_peak $one_cpu" >> "$label.times"
    done
  done
}

# "median min max peak" of a label's alternating rounds.
median_spread() {
  sort -n "$1.times" | awk '{ t[NR] = $1; if ($2 > peak) peak = $2 }
    END { printf "%s %s %s %d\n", t[int((NR + 1) / 2)], t[1], t[NR], peak }'
}

# The median processor seconds of a label's alternating rounds.
median_cpu() {
  sort -n -k3 "$1.times" | awk '{ c[NR] = $3 } END { print c[int((NR + 1) / 2)] }'
}
