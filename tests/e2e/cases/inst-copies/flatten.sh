#!/bin/sh
# The compile step: each instrumented copy with its white space collapsed, and
# whether it builds as C89.
for word in "$@"; do
    case "$word" in
    *.c)
        tr -s '[:space:]' ' ' < "$word" > "$word.flat"
        echo >> "$word.flat"
        if gcc -std=c89 -pedantic -fsyntax-only "$word" 2>/dev/null; then
            echo "builds $word" >> built.txt
        else
            echo "fails $word" >> built.txt
        fi
        ;;
    esac
done
