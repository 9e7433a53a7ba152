# Shared by the hostile-input tests: the build installed once, a product directory inside a parent
# directory that holds a sentinel file, the stand-in main program (stand_in.sh), a `touch` earlier on
# PATH that records every call (the canary commands planted in names all run `touch PWNED`), and a run
# of one program that must end in one of its own ways.
source "$(dirname "${BASH_SOURCE[0]}")/work.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stand_in.sh"
source "$(dirname "${BASH_SOURCE[0]}")/register.sh"
export LC_ALL=C

parent="$work/parent"
site="$parent/site"
mkdir -p "$work/canary" "$work/san"
install_build

cat > "$work/canary/touch" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$*" >> "$work/canary.log"
exec /usr/bin/touch "\$@"
SCRIPT
chmod +x "$work/canary/touch"

show_errors() {
  echo "--- last run's stderr:"
  cat "$work/err" 2>/dev/null
}
failure_shows+=(show_errors)

# fresh_site [name]: an empty product directory (named `name` inside the parent), the parent's
# sentinel, no record of earlier runs.
fresh_site() {
  chmod -R u+rwx "$parent" 2>/dev/null
  rm -rf "$parent" "$work/canary.log"
  forget_handovers
  site="$parent/${1:-site}"
  mkdir -p "$site"
  printf 'sentinel\n' > "$parent/SENTINEL"
}

# snapshot <dir> [path...]: every entry below dir, with the contents of each file, in a stable
# order; the given paths (relative, as ./X) and everything below them are left out.
snapshot() {
  local dir=$1 prune=() path
  shift
  for path in "$@"; do prune+=(-path "$path" -prune -o); done
  (cd "$dir" && find . "${prune[@]}" -print0 | sort -z | while IFS= read -r -d '' path; do
    if [[ -f $path && ! -L $path ]]; then
      printf '%q file %s %s\n' "$path" "$(stat -c %a "$path")" "$(sha256sum < "$path" | cut -c1-64)"
    else
      printf '%q %s\n' "$path" "$(stat -c %F "$path")"
    fi
  done)
}

# run_program <input-file> <allowed exit codes, as "99 42"> <program> [argument...]: runs the program
# in the product directory with its input from the file and its output to a file (so nothing is drawn
# and the input is read as keys), bounded in time. Fails on a hang, a signal, an exit code not
# allowed, a sanitizer report, or a canary that ran. Leaves the exit code in $rc.
run_program() {
  local input=$1 allowed=$2
  shift 2
  rm -f "$work/san/"*
  rc=0
  (cd "$site" && env -i PATH="$work/canary:$prefix/bin:/usr/bin:/bin" HOME="$work" TERM=dumb \
    DONTCLRKEYBUF=1 ASAN_OPTIONS="log_path=$work/san/asan:detect_leaks=1" \
    UBSAN_OPTIONS="log_path=$work/san/ubsan:print_stacktrace=1" \
    timeout -k 5 20 "$@" < "$input" > "$work/out" 2> "$work/err") || rc=$?
  local what="$(basename "$1") (${*:2})"
  what=${what:0:100}
  [[ $rc != 124 && $rc != 137 ]] || fail "$what hung"
  if compgen -G "$work/san/*" >/dev/null; then cat "$work/san/"*; fail "$what: sanitizer report"; fi
  no_sanitizer_report "$what" "$work/err"
  [[ " $allowed " == *" $rc "* ]] || fail "$what ended with exit code $rc (allowed: $allowed)"
  [[ ! -s "$work/canary.log" ]] || fail "$what ran a canary: $(cat "$work/canary.log")"
  [[ -z "$(find "$work" -name PWNED -print -quit)" ]] || fail "$what: a PWNED file appeared"
}

# Every hostile name part: blanks, quotes, shell operators and substitutions with canaries, a leading
# '-', dots, and bytes that are not UTF-8.
hostile_names=(
  'a b' "it's" 'say "hi"' 'x;touch PWNED' 'a&touch PWNED' 'a|touch PWNED' '$(touch PWNED)'
  '`touch PWNED`' '-rf' '--help' '..' '...' $'caf\xe9' $'\xff\xfe' $'\xc3('
)
