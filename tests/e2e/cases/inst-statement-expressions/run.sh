#!/bin/sh
# The compile step: builds the instrumented copy in gnu and runs it.
set -e
gcc -std=gnu99 -Wall -Werror -o prog prog.inst.c zpv_rt.c
for input in 1 2 6; do
    ./prog $input > hits-$input.txt || true
done
rm -f prog
