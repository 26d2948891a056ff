# The real code bases the benchmark scripts analyse (sourced). The caller
# sets mirror: a folder of git snapshots OWNER+NAME/repo, as the snapshot
# fetcher leaves them.

# snapshot OWNER+NAME DIR: the snapshot's files into DIR, or fails.
snapshot() {
  local git_dir=$mirror/$1/repo
  [ -n "$mirror" ] && [ -d "$git_dir" ] || { echo "$1: no snapshot under '$mirror': skipped"; return 1; }
  mkdir -p "$2" && git --git-dir="$git_dir" archive HEAD | tar -x -C "$2"
}

# prepare_NAME DIR: the code base's files into DIR; then the current
# directory is where it is built, and sources, flags, dialect and std say
# what to analyse and how, as its own build does. Fails when it cannot be had.

prepare_redis() {
  snapshot redis+redis "$1" && cd "$1/src" || return 1
  sh mkreleasehdr.sh > /dev/null 2>&1
  # The ae_* back ends are included by ae.c for the platform.
  sources=() dialect=gnu std=gnu11
  flags=(-I../deps/hiredis -I../deps/linenoise -I../deps/lua/src -I../deps/hdr_histogram -I../deps/fpconv
    -I../deps/fast_float)
  local s
  for s in *.c; do [[ $s == ae_?*.c ]] || sources+=("$s"); done
}

prepare_nginx() {
  snapshot nginx+nginx "$1" && cd "$1" || return 1
  ./auto/configure --without-http_rewrite_module --without-http_gzip_module > /dev/null 2>&1 ||
    { echo "nginx: configure failed: skipped"; return 1; }
  mapfile -t sources < <(sed -n 's/^\t\(src\/.*\.c\|objs\/ngx_modules\.c\)$/\1/p' objs/Makefile | sort -u)
  dialect=gnu std=gnu11
  flags=(-Isrc/core -Isrc/event -Isrc/event/modules -Isrc/event/quic -Isrc/os/unix -Iobjs -Isrc/http
    -Isrc/http/modules)
}

# The file of C files of the prepared code base: one source per line.
write_file_of_c() { # FILE
  local s
  for s in "${sources[@]}"; do echo "$s -dial $dialect ${flags[*]}"; done > "$1"
}
