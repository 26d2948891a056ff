# Sourced by the real-code tests.
# unpack PACKAGE CACHE_DIR DIR PATH...: PATHs of PACKAGE's tarball (fetched into CACHE_DIR once)
# into DIR; exits 77 when the package cannot be had, and a tarball that does not unpack was not
# fetched whole, so it is dropped and fetched again next time.
unpack() {
  local package=$1 cache=$2 dir=$3 tarball
  shift 3
  tarball=$("$(dirname "${BASH_SOURCE[0]}")/fetch-npm-package" "$package" "$cache") || exit 77
  mkdir -p "$dir"
  if ! tar xzf "$tarball" -C "$dir" "$@"; then
    echo "SKIPPED: the tarball of $package is damaged; it is fetched again next time"
    rm -f "$tarball"
    exit 77
  fi
}
