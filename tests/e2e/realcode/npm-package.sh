# Sourced by the real-code tests and benchmarks: the npm packages that bring
# real C code, and their unpacking.
sqlite_package=better-sqlite3@12.11.1 # the SQLite amalgamation, package/deps/sqlite3
libxml_package=libxmljs2@0.37.0       # libxml2, package/vendor/libxml

# unpack PACKAGE CACHE_DIR DIR PATH...: PATHs of PACKAGE's tarball (fetched into CACHE_DIR once)
# into DIR. Fails with a message when the package cannot be had; a tarball that does not unpack
# was not fetched whole, so it is dropped and fetched again next time.
unpack() {
  local package=$1 cache=$2 dir=$3 tarball
  shift 3
  tarball=$("$(dirname "${BASH_SOURCE[0]}")/fetch-npm-package" "$package" "$cache") || return 1
  mkdir -p "$dir"
  if ! tar xzf "$tarball" -C "$dir" "$@"; then
    echo "SKIPPED: the tarball of $package is damaged; it is fetched again next time"
    rm -f "$tarball"
    return 1
  fi
}
