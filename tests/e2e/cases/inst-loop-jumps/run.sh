#!/bin/sh
# The compile step: builds the instrumented copy and the source, runs both on
# the same inputs (same output, probe lines aside), and sets the copy's probe
# counts of each loop and switch beside the branch counts of the source's
# coverage build: the line, the counts gcov gives its branches, then the
# counts of the probes that stand for them (a loop's condition true and the
# loop left by it, a switch's case groups), both in ascending order.
set -e
FLAGS="-std=c89 -pedantic -Wall -Werror"
. ./beside-gcov.sh
run_beside_gcov 1 5 9 22 50
# A line of the source, the function and its number, the nodes of the probes
# that stand for the line's branches.
compare() {
    line=$1 function=$2
    shift 2
    echo "line $line: gcov $(gcov_counts $line branch), probes $(probe_counts "branch $function" "$@")" >> branches.txt
}
: > branches.txt
compare 9 "duff 1" 2 3 4 5 10
compare 16 "duff 1" 8 9
compare 26 "case_in_loop 2" 2 4 8
compare 28 "case_in_loop 2" 3 7
compare 50 "goto_in_loop 3" 4 7
compare 66 "goto_in_switch 4" 4 5 6
compare 84 "labels_after_case 5" 2 5
clean_beside_gcov
