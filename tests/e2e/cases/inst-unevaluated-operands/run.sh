#!/bin/sh
# The compile step: builds the instrumented copy and the source, runs both on
# the same inputs (same output, probe lines aside), and sets the copy's call
# probes of each line of sizes beside the calls that the source's coverage
# build counts there, both in ascending order; lines with no call have none.
set -e
FLAGS=-w
. ./beside-gcov.sh
run_beside_gcov 3 5
grep -o 'ZPV_CALL(sizes,[^)]*)' prog.inst.c > probes.txt
# A line of the source and the call numbers of the probes on it.
compare() {
    line=$1
    shift
    taken=$(gcov_counts $line call)
    probes=$(probe_counts "call sizes 2" "$@")
    echo "line $line: gcov ${taken:-none}, probes ${probes:-none}" >> calls.txt
}
: > calls.txt
compare 15 1
compare 16 2
compare 17
compare 18
compare 19 6
compare 20
compare 21 9
compare 22 10
clean_beside_gcov
