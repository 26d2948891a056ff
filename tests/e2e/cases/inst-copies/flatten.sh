#!/bin/sh
# The compile step: each instrumented copy with its white space collapsed.
for word in "$@"; do
    case "$word" in
    *.c) tr -s '[:space:]' ' ' < "$word" > "$word.flat"; echo >> "$word.flat" ;;
    esac
done
