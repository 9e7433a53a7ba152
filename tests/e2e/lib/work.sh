# Shared by every end-to-end test: a scratch folder $work, gone at exit; fail, which says why the test
# failed, shows what the libraries and the test add, and ends it; the build and its programs.
: "${BLG_BUILD:?}"

work=$(mktemp -d)
# remove_work: $work goes, with anything a test made unwritable in it. A program just killed may still
# be writing there.
remove_work() {
  chmod -R u+rwx "$work" 2>/dev/null
  rm -rf "$work" 2>/dev/null || { sleep 0.5; rm -rf "$work"; }
}
trap remove_work EXIT

# What a failure shows after its reason: the name of a function each, added by a library or the test.
failure_shows=()
fail() {
  echo "FAIL: $*"
  local show
  for show in "${failure_shows[@]}"; do "$show"; done
  exit 1
}

# no_sanitizer_report <what> <file...>: fails where a sanitizer reported in the files (a program's errors).
no_sanitizer_report() {
  ! grep -qsE 'Sanitizer|runtime error' "${@:2}" ||
    fail "$1: a sanitizer's report: $(grep -hE -A5 'Sanitizer|runtime error' "${@:2}" | head -40)"
}

# written_a_while_ago <file...>: the files' time put a minute back, as of client files written before
# the import starts: one changed in the import's last moments waits for its next run.
written_a_while_ago() { touch -d '1 minute ago' "$@"; }

# built <variable> <path in the build>: the variable names the program built there; without it the test fails.
built() {
  [ -x "$BLG_BUILD/$2" ] || { echo "no binary at $BLG_BUILD/$2"; exit 1; }
  printf -v "$1" '%s' "$BLG_BUILD/$2"
}

# install_build: the build installed into $prefix, its programs in $prefix/bin.
prefix="$work/prefix"
install_build() { cmake --install "$BLG_BUILD" --prefix "$prefix" >/dev/null || fail "install failed"; }
