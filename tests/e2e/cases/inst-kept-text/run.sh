#!/bin/sh
# The compile step of one line: builds its copy (kept.TAG.c) and the source
# with gcc, runs both and tells whether they print the same and end alike.
copy=$1
tag=${copy#kept.}
tag=${tag%.c}
gcc -w -o copy-$tag "$copy" probe-counter.c || exit 1
gcc -w -o source kept.c || exit 1
./copy-$tag > copy-$tag.txt 2> /dev/null
copied=$?
./source > source.txt
if [ $copied = $? ] && cmp -s copy-$tag.txt source.txt; then
    echo "$tag: same output and status" > result-$tag.txt
else
    echo "$tag: the copy differs" > result-$tag.txt
fi
rm -f copy-$tag copy-$tag.txt source source.txt
