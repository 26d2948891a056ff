#!/bin/sh
# Runs both builds of the metrics benchmark on one preprocessed C file, in
# turn, and prints the cost of the metric publication.
#   compare.sh BUILD_DIR FILE.i [rounds]
set -eu
build=$1 file=$2 rounds=${3:-3}
dir=$build/bench/metrics
with=999999 without=999999
i=0
while [ "$i" -lt "$rounds" ]; do
    a=$("$dir/bench_metrics" "$file" 3 | awk '{print $2}')
    b=$("$dir/bench_metrics_unpublished" "$file" 3 | awk '{print $2}')
    with=$(awk -v x="$with" -v y="$a" 'BEGIN{print (y < x) ? y : x}')
    without=$(awk -v x="$without" -v y="$b" 'BEGIN{print (y < x) ? y : x}')
    i=$((i + 1))
done
"$dir/bench_metrics" "$file" 1
awk -v a="$with" -v b="$without" 'BEGIN{printf "with metrics %.4f s, publication compiled out %.4f s: %+.2f %% (goal: under 5 %%)\n", a, b, (a - b) * 100 / b}'
