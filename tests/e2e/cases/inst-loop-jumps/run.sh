#!/bin/sh
# The compile step: builds the instrumented copy and the source, runs both on
# the same inputs (same output, probe lines aside), and sets the copy's probe
# counts of each loop beside the branch counts of the source's coverage
# build: the loop's line, the counts gcov gives its condition, then the
# counts of the probes of that loop (condition true, loop left by it), both
# in ascending order.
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
loop() {
    line=$1 function=$2 true_node=$3 false_node=$4
    taken=$(awk -v line="$line" '
        $2 == line ":" { found = 1; next }
        found && $1 == "branch" { print $4; next }
        found { exit }' prog.c.gcov | sort -n | tr '\n' ' ' | sed 's/ $//')
    probes=$( (probe_count "$function" "$true_node"; probe_count "$function" "$false_node") | sort -n | tr '\n' ' ' | sed 's/ $//')
    echo "line $line: gcov $taken, probes $probes" >> loops.txt
}
: > loops.txt
loop 16 "duff 1" 8 9
loop 28 "case_in_loop 2" 3 7
loop 50 "goto_in_loop 3" 4 7
rm -f copy source covered hits.txt copy.txt source.txt probes.txt prog.o *.gcda *.gcno *.gcov
