#!/bin/bash
# Usage: run_fuzz.sh STAGE_ROOT MIRROR_DIR [COUNT] [SEED] [JOBS] [SECONDS]
# Feeds the checker real sources that mutate.awk broke the way typing does:
# COUNT mutated sources in each preprocessing mode (default 2500), the
# default full mode through the outside preprocessor on the sources as
# written, and direct mode (-nocccp) on the same sources preprocessed by gcc
# -E -P, from lua, zlib, redis, libuv, zstd and git (git snapshots under
# MIRROR_DIR, OWNER+NAME/repo, as the snapshot fetcher leaves them; each
# skipped when absent), each with the flags its build uses. SEED picks the
# files and the mutations, JOBS runs go at once (default 6), each within
# SECONDS (default 60). Give the staged tree of a sanitizer build to have its
# reports counted.
# A source is used only when its unmutated form ends with status 0 in time
# and it has a line to mutate.
# Each run is checked against that form's model (names.rl): it must end in
# time, without a crash or a sanitizer report, and no object may be named by
# the token a syntax error stands before, at that line, unless the unmutated
# source has it there; a function that only a use declares does not count
# (a name whose declaration an error cost is used on the error's line). Prints per mode the runs, timeouts, crashes (a status
# above 1 or a recovered exception), other errors (status 1), sanitizer
# reports and such objects, then how many syntax errors the runs gave beyond
# the unmutated source's and how many lost a function definition that stands
# after every mutated line. The folders of the runs that failed a check are
# kept and listed (FUZZ_KEEP=1 keeps the whole work folder). Exits 1 when
# one did.
set -u
root=$(cd "$1" && pwd)
mirror=$2 count=${3:-2500} seed=${4:-1} jobs=${5:-6} seconds=${6:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/fen-fuzz.XXXXXX") || exit 1
mkdir "$work/home" "$work/corpus" "$work/runs" "$work/kept"
echo "$here/names.rl" > "$work/names.lst"
printf '%d cores, load %s, %d mutated sources a mode, seed %d, %d at once, %d s each, work in %s\n' "$(nproc)" \
  "$(cut -d' ' -f1-3 /proc/loadavg)" "$count" "$seed" "$jobs" "$seconds" "$work"

# snapshot OWNER+NAME DIR: the snapshot's files into DIR, or fails.
snapshot() {
  local git_dir=$mirror/$1/repo
  [ -n "$mirror" ] && [ -d "$git_dir" ] || { echo "$1: no snapshot under '$mirror': skipped"; return 1; }
  mkdir -p "$2" && git --git-dir="$git_dir" archive HEAD | tar -x -C "$2"
}

# One line per usable source of a code base in corpus.lst: its path, the
# -dial name, gcc's -std and the flags, tab-separated; paths are absolute.
# add_base DIR DIALECT STD FLAGS... -- SOURCES...
add_base() {
  local dir=$1 dialect=$2 std=$3 flags=() s
  shift 3
  while [ "$1" != -- ]; do flags+=("$1"); shift; done
  shift
  for s in "$@"; do
    printf '%s\t%s\t%s\t%s\n' "$dir/$s" "$dialect" "$std" "${flags[*]}"
  done >> "$work/corpus.lst"
}
: > "$work/corpus.lst"
if snapshot lua+lua "$work/src/lua"; then
  (cd "$work/src/lua" && add_base "$PWD" c99 c99 -- $(ls *.c | grep -v '^onelua\.c$'))
fi
if snapshot madler+zlib "$work/src/zlib"; then
  (cd "$work/src/zlib" && add_base "$PWD" c99 c99 -- *.c)
fi
if snapshot redis+redis "$work/src/redis"; then
  (cd "$work/src/redis/src" && sh mkreleasehdr.sh > /dev/null 2>&1
   d=$PWD/../deps
   add_base "$PWD" gnu gnu11 "-I$d/hiredis" "-I$d/linenoise" "-I$d/lua/src" "-I$d/hdr_histogram" "-I$d/fpconv" \
     "-I$d/fast_float" -- $(ls *.c | grep -v '^ae_..*\.c$'))
fi
if snapshot libuv+libuv "$work/src/libuv"; then
  (cd "$work/src/libuv" && add_base "$PWD" gnu gnu11 "-I$PWD/include" "-I$PWD/src" -D_FILE_OFFSET_BITS=64 \
     -D_LARGEFILE_SOURCE -D_GNU_SOURCE -D_POSIX_C_SOURCE=200112 -- src/*.c src/unix/linux.c src/unix/core.c \
     src/unix/fs.c src/unix/stream.c src/unix/tcp.c src/unix/udp.c src/unix/process.c src/unix/pipe.c)
fi
if snapshot facebook+zstd "$work/src/zstd"; then
  (cd "$work/src/zstd/lib" && add_base "$PWD" c99 c99 -DXXH_NAMESPACE=ZSTD_ -DDEBUGLEVEL=0 -- \
     common/*.c compress/*.c decompress/*.c)
fi
if snapshot git+git "$work/src/git"; then
  (cd "$work/src/git" && add_base "$PWD" gnu gnu11 "-I$PWD" -- *.c builtin/*.c)
fi

# analyse DIR LINE NAMES_OUT: one run of the line in DIR, its standard error
# in DIR/err; prints the status (124 when it ran out of time).
analyse() {
  echo "$2" > "$1/files.lst"
  (cd "$1" && env -u FEN_UTIL -u FEN_PREPRO_JOBS HOME="$work/home" FEN_PREPRO_JOBS=1 FUZZ_NAMES_OUT="$3" \
     timeout "$seconds" "$root/bin/fen_vdms_cc" files.lst "$work/names.lst" > /dev/null 2> "$1/err")
  echo $?
}
syntax_errors() { grep -c ': Error:  syntax error' "$1" || true; }

# The usable sources of each mode, each with its file-of-C line (the source
# named SOURCE in it) and the model and error count of its unmutated form.
prepare() { # NUMBER PATH DIALECT STD FLAGS
  local n=$1 path=$2 dialect=$3 std=$4 flags=$5 name dir
  name=$(basename "$path")
  dir=$work/corpus/$n
  mkdir -p "$dir/full" "$dir/direct"
  cp "$path" "$dir/full/$name"
  # A copy elsewhere finds the headers beside its original through -I.
  echo "-dial $dialect $flags -I$(dirname "$path") SOURCE" > "$dir/full/line"
  # shellcheck disable=SC2086
  (cd "$(dirname "$path")" && gcc -E -P -std="$std" $flags "$path" -o "$dir/direct/$name") 2> /dev/null || rm -f "$dir/direct/$name"
  echo "-nocccp -dial $dialect SOURCE" > "$dir/direct/line"
  for mode in full direct; do
    # A source of directives only has nothing to mutate.
    [ -f "$dir/$mode/$name" ] && grep -q -v -E '^[[:space:]]*(#.*)?$' "$dir/$mode/$name" || continue
    local status
    status=$(analyse "$dir/$mode" "$(sed "s|SOURCE|$name|" "$dir/$mode/line")" "$dir/$mode/names")
    [ "$status" = 0 ] && [ -s "$dir/$mode/names" ] && syntax_errors "$dir/$mode/err" > "$dir/$mode/errors" && \
      echo "$dir/$mode/$name" >> "$work/usable.$mode"
  done
}
export -f prepare analyse syntax_errors
export work root seconds
: > "$work/usable.full"
: > "$work/usable.direct"
awk -F'\t' '{ printf "%d\t%s\n", NR, $0 }' "$work/corpus.lst" |
  while IFS=$'\t' read -r n path dialect std flags; do printf '%s\0%s\0%s\0%s\0%s\0' "$n" "$path" "$dialect" "$std" "$flags"; done |
  xargs -0 -n 5 -P "$jobs" bash -c 'prepare "$@"' _
for mode in full direct; do
  sort -o "$work/usable.$mode" "$work/usable.$mode"
  echo "$mode mode: $(wc -l < "$work/usable.$mode") of $(wc -l < "$work/corpus.lst") sources usable"
done

# One mutated run: its result line is MODE STATUS ERRORS_ADDED NAMED LOST
# SANITIZER EXCEPTION; a run that failed a check keeps its folder.
mutant() { # MODE INDEX
  local mode=$1 i=$2 usable original base dir name status named lost sanitizer exception added
  usable=$work/usable.$mode
  original=$(sed -n "$(( (i * 7919 + seed) % $(wc -l < "$usable") + 1 ))p" "$usable")
  base=$(dirname "$original")
  name=$(basename "$original")
  dir=$work/runs/$mode.$i
  mkdir -p "$dir"
  : > "$dir/lines"
  awk -v seed=$((seed * 1000003 + i)) -v lines_out="$dir/lines" -f "$here/mutate.awk" "$original" > "$dir/$name"
  status=$(analyse "$dir" "$(sed "s|SOURCE|$name|" "$base/line")" "$dir/names")
  added=$(( $(syntax_errors "$dir/err") - $(cat "$base/errors") ))
  # Objects named by the token of a syntax error at its line, that the
  # unmutated model does not have there; and names no token can have.
  named=$(awk -v src="$name" '
    FILENAME == ARGV[1] {
      if (index($0, src "(") == 1 && match($0, /syntax error before `.*'"'"'$/)) {
        line = substr($0, length(src) + 2); sub(/\).*/, "", line)
        token = substr($0, RSTART + 21, RLENGTH - 22)
        at[token " " line] = 1
      }
      next
    }
    FILENAME == ARGV[2] { before[$0] = 1; next }
    $0 in before { next }
    { n = split($0, f, " ") }
    $2 ~ /[^A-Za-z_0-9$]/ || ($1 != "ImplicitFunction" && $(n - 1) == src && (($2 " " $n) in at)) { ++named }
    END { print named + 0 }' "$dir/err" "$base/names" "$dir/names" 2> /dev/null)
  # Definitions after the last mutated line that the mutated model lacks.
  lost=$(awk -v src="$name" -v last="$(sort -n "$dir/lines" | tail -1)" '
    FILENAME == ARGV[1] { if ($1 == "body") have[$0] = 1; next }
    $1 == "body" && $3 == src && $4 > last && !($0 in have) { ++lost }
    END { print lost + 0 }' "$dir/names" "$base/names" 2> /dev/null)
  sanitizer=$(grep -c -E 'AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|runtime error:' "$dir/err" || true)
  exception=$(grep -c 'Exception occurred' "$dir/err" || true)
  echo "$mode $status $added ${named:-0} ${lost:-0} $sanitizer $exception" >> "$work/results"
  if [ "$status" -gt 1 ] || [ "${named:-0}" != 0 ] || [ "$sanitizer" != 0 ] || [ "$exception" != 0 ]; then
    mv "$dir" "$work/kept/"
  else
    rm -rf "$dir"
  fi
}
export -f mutant
export here seed
: > "$work/results"
for mode in full direct; do
  [ -s "$work/usable.$mode" ] || continue
  seq 0 $((count - 1)) | sed "s/^/$mode /" | xargs -n 2 -P "$jobs" bash -c 'mutant "$@"' _
done

awk '{
    m = $1; runs[m]++
    if ($2 == 124) timeouts[m]++
    else if ($2 > 1 || $7 > 0) crashes[m]++
    else if ($2 == 1) others[m]++
    sanitizer[m] += ($6 > 0); named[m] += $4; lost[m] += ($5 > 0)
    k = $3 <= 0 ? "0" : $3 >= 3 ? "3+" : $3; added[m, k]++
  }
  END {
    for (m in runs) {
      printf "%s mode: %d runs, %d timeouts, %d crashes, %d other errors, %d with sanitizer reports, %d objects named by an error token\n",
        m, runs[m], timeouts[m], crashes[m], others[m], sanitizer[m], named[m]
      printf "  syntax errors beyond the unmutated source: none %d, 1 %d, 2 %d, 3 or more %d; %d lost a later definition\n",
        added[m, "0"], added[m, 1], added[m, 2], added[m, "3+"], lost[m]
    }
  }' "$work/results"
if [ -n "$(ls -A "$work/kept")" ]; then
  echo "kept for inspection: $(ls "$work/kept" | wc -l) runs under $work/kept"
  [ -n "${FUZZ_KEEP:-}" ] || rm -rf "$work/runs" "$work/src"
  exit 1
fi
[ -n "${FUZZ_KEEP:-}" ] || rm -rf "$work"
