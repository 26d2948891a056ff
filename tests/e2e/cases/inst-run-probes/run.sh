#!/bin/sh
# The compile step: builds the instrumented copy in both dialects and runs it.
set -e
gcc -std=c89 -pedantic -Wall -Werror -o prog-c89 prog.inst.c zpv_rt.c
gcc -std=gnu11 -Wall -Werror -o prog-gnu prog.inst.c zpv_rt.c
for input in 0 5 6 7 41 120; do
    ./prog-c89 $input > hits-$input.txt || true
done
./prog-gnu 120 > hits-gnu-120.txt || true
./prog-c89 > hits-none.txt || true
rm -f prog-c89 prog-gnu
