# The real code bases of the benchmarks (sourced): each setup runs in the
# folder of its extracted snapshot and sets sources, flags (the ones its build
# uses), dialect and std, changing into the folder the sources are named from.
# The caller sets mirror, the folder of OWNER+NAME/repo git snapshots.

# snapshot OWNER+NAME DIR: the snapshot's files into DIR, or fails.
snapshot() {
  local git_dir=$mirror/$1/repo
  [ -n "$mirror" ] && [ -d "$git_dir" ] || { echo "$1: no snapshot under '$mirror': skipped"; return 1; }
  mkdir -p "$2" && git --git-dir="$git_dir" archive HEAD | tar -x -C "$2"
}

codebase_lua() {
  # onelua.c includes all the others.
  sources=() flags=() dialect=c99 std=c99
  local s
  for s in *.c; do [ "$s" = onelua.c ] || sources+=("$s"); done
}

codebase_zlib() {
  sources=(*.c) flags=() dialect=c99 std=c99
}

codebase_redis() {
  cd src || return 1
  sh mkreleasehdr.sh > /dev/null 2>&1
  # The ae_* back ends are included by ae.c for the platform.
  sources=() dialect=gnu std=gnu11
  flags=(-I../deps/hiredis -I../deps/linenoise -I../deps/lua/src -I../deps/hdr_histogram -I../deps/fpconv -I../deps/fast_float)
  local s
  for s in *.c; do [[ $s == ae_?*.c ]] || sources+=("$s"); done
}

codebase_libuv() {
  sources=(src/fs-poll.c src/idna.c src/inet.c src/random.c src/strscpy.c src/strtok.c
    src/thread-common.c src/threadpool.c src/timer.c src/uv-common.c src/uv-data-getter-setters.c
    src/version.c src/unix/linux.c src/unix/procfs-exepath.c src/unix/random-getrandom.c
    src/unix/random-sysctl-linux.c src/unix/proctitle.c)
  local s
  for s in async core dl fs getaddrinfo getnameinfo loop-watcher loop pipe poll process \
           random-devurandom signal stream tcp thread tty udp; do sources+=("src/unix/$s.c"); done
  dialect=gnu std=gnu11
  flags=(-Iinclude -Isrc -D_FILE_OFFSET_BITS=64 -D_LARGEFILE_SOURCE -D_GNU_SOURCE -D_POSIX_C_SOURCE=200112)
}

codebase_zstd() {
  cd lib || return 1
  sources=(common/*.c compress/*.c decompress/*.c dictBuilder/*.c legacy/zstd_v0[5-7].c)
  dialect=c99 std=c99
  flags=(-DXXH_NAMESPACE=ZSTD_ -DDEBUGLEVEL=0 -DZSTD_LEGACY_SUPPORT=5 -DZSTD_MULTITHREAD)
}

# Configured without the modules that need other libraries.
codebase_nginx() {
  ./auto/configure --without-http_rewrite_module --without-http_gzip_module > /dev/null 2>&1 ||
    { echo "nginx: configure failed: skipped"; return 1; }
  mapfile -t sources < <(sed -n 's/^\t\(src\/.*\.c\|objs\/ngx_modules\.c\)$/\1/p' objs/Makefile | sort -u)
  dialect=gnu std=gnu11
  flags=(-Isrc/core -Isrc/event -Isrc/event/modules -Isrc/event/quic -Isrc/os/unix -Iobjs -Isrc/http -Isrc/http/modules)
}

# The top level and builtin/, without the sources that need curl or a header
# that only git's build generates, with the paths its Makefile defines.
codebase_git() {
  sources=() dialect=gnu std=gnu11
  flags=(-I. -DNO_CURL -DETC_GITCONFIG='"etc/gitconfig"' -DETC_GITATTRIBUTES='"etc/gitattributes"'
    -DGIT_EXEC_PATH='"libexec/git-core"' -DGIT_LOCALE_PATH='"share/locale"' -DFALLBACK_RUNTIME_PREFIX='"/usr"'
    -DDEFAULT_GIT_TEMPLATE_DIR='"share/git-core/templates"' -DGIT_HTML_PATH='"share/doc/git-doc"'
    -DGIT_MAN_PATH='"share/man"' -DGIT_INFO_PATH='"share/info"' -DPAGER_ENV='"LESS=FRX"')
  local s
  for s in *.c builtin/*.c; do
    grep -q -E '^#[[:space:]]*include[[:space:]]*("(command-list|config-list|hook-list|version-def|http)\.h"|<curl/)' \
      "$s" || sources+=("$s")
  done
}
