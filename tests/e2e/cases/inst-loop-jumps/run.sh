#!/bin/sh
# The compile step: builds the instrumented copy and the source, runs both on
# the same inputs (same output, probe lines aside), and sets the copy's probe
# counts of each loop and switch beside the branch counts of the source's
# coverage build: the line, the counts gcov gives its branches, then the
# counts of the probes that stand for them (a loop's condition true and the
# loop left by it, a switch's case groups), both in ascending order.
set -e
inputs="1 5 9 22 50"
gcc -std=c89 -pedantic -Wall -Werror -o copy prog.inst.c zpv_rt.c
gcc -std=c89 -pedantic -Wall -Werror -o source prog.c
gcc -O0 --coverage -c -o prog.o prog.c
gcc --coverage -o covered prog.o
: > probes.txt
: > same.txt
for input in $inputs; do
    ./copy $input > hits.txt
    grep -v '^\(enter\|exit\|branch\|call\) ' hits.txt > copy.txt
    ./source $input > source.txt
    ./covered $input > /dev/null
    if cmp -s copy.txt source.txt; then
        echo "$input: same output" >> same.txt
    else
        echo "$input: different output" >> same.txt
    fi
    grep '^branch ' hits.txt >> probes.txt
done
gcov -b -c prog.c > /dev/null
probe_count() {
    grep -c "^branch $1 $2\$" probes.txt || true
}
# A line of the source, the function and its number, the nodes of the probes
# that stand for the line's branches.
compare() {
    line=$1 function=$2
    shift 2
    taken=$(awk -v line="$line" '
        $2 == line ":" { found = 1; next }
        found && $1 == "branch" { print $4; next }
        found { exit }' prog.c.gcov | sort -n | tr '\n' ' ' | sed 's/ $//')
    probes=$(for node in "$@"; do probe_count "$function" "$node"; done | sort -n | tr '\n' ' ' | sed 's/ $//')
    echo "line $line: gcov $taken, probes $probes" >> branches.txt
}
: > branches.txt
compare 9 "duff 1" 2 3 4 5 10
compare 16 "duff 1" 8 9
compare 26 "case_in_loop 2" 2 4 8
compare 28 "case_in_loop 2" 3 7
compare 50 "goto_in_loop 3" 4 7
compare 66 "goto_in_switch 4" 4 5 6
rm -f copy source covered hits.txt copy.txt source.txt probes.txt prog.o *.gcda *.gcno *.gcov
