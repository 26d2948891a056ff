#!/bin/sh
# The compile step: the copy and its source build, and their outputs (the
# copy's probe lines aside) are kept side by side.
set -e
gcc -std=gnu99 -Wall -Werror -o copy prog.inst.c zpv_rt.c
gcc -std=gnu99 -Wall -Werror -o source prog.c
./copy | grep -v '^\(enter\|exit\|branch\|call\) ' > copy.txt
./source > source.txt
rm -f copy source
