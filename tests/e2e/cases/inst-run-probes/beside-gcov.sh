# Shared by the compile steps that set a copy's probe counts beside the
# counts of the source's coverage build (sourced, after FLAGS is set): builds
# prog.inst.c with the probe runtime, prog.c plainly and for coverage, runs
# the three on each input, tells in same.txt whether copy and source printed
# the same (probe lines aside) and ended alike, keeps every probe hit in
# hits.txt and runs gcov.
run_beside_gcov() { # inputs...
    gcc $FLAGS -o copy prog.inst.c zpv_rt.c
    gcc $FLAGS -o source prog.c
    gcc -O0 --coverage -c -o prog.o prog.c
    gcc --coverage -o covered prog.o
    : > hits.txt
    : > same.txt
    for input in "$@"; do
        copy_status=0
        ./copy $input > run.txt || copy_status=$?
        grep -v '^\(enter\|exit\|branch\|call\) ' run.txt > copy.txt || true
        source_status=0
        ./source $input > source.txt || source_status=$?
        ./covered $input > /dev/null || true
        if cmp -s copy.txt source.txt && [ $copy_status = $source_status ]; then
            echo "$input: same output and status" >> same.txt
        else
            echo "$input: different output or status" >> same.txt
        fi
        grep '^\(branch\|call\) ' run.txt >> hits.txt || true
    done
    gcov -b -c prog.c > /dev/null
}

# The counts gcov gives the branches or calls (KIND) of a source line, in
# ascending order.
gcov_counts() { # line kind
    awk -v line="$1" -v kind="$2" '
        $2 == line ":" { found = 1; next }
        found && $1 == kind { print $4; next }
        found && ($1 == "branch" || $1 == "call") { next }
        found { exit }' prog.c.gcov | sort -n | tr '\n' ' ' | sed 's/ $//'
}

# How often each probe hit (a line of hits.txt up to its number) ran, in
# ascending order.
probe_counts() { # hit-prefix numbers...
    prefix=$1
    shift
    for number in "$@"; do grep -c "^$prefix $number\( \|\$\)" hits.txt || true; done | sort -n | tr '\n' ' ' |
        sed 's/ $//'
}

clean_beside_gcov() {
    rm -f copy source covered run.txt copy.txt source.txt hits.txt prog.o *.gcda *.gcno *.gcov
}
