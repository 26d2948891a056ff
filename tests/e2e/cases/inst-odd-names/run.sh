#!/bin/sh
# The compile step: the copy given first builds, its header found by its
# #include line.
gcc -std=c89 -pedantic -Wall -Werror -c -o copy.o "$1" && printf '%s: builds\n' "$1" >> built.txt
rm -f copy.o
