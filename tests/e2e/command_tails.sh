#!/usr/bin/env bash
# Command tails handed on by the real programs, as the main program started next reads its own: the
# launcher's whole, up to the 127 characters DOS gives a program (a longer one refused before anything
# changes); the import's arguments whole however long.
set -uo pipefail
source "$(dirname "$0")/lib/work.sh"
install_build
built relay platform/process/platform_tail_relay
export PATH="$prefix/bin:/usr/bin:/bin" RELAY_LOG="$work/relay.log"

# site <program> <its name> <main program's name>: a fresh product directory with the installed
# program and the relay as the main program it starts, which records the tail it finds in relay.log.
site() {
  rm -rf "$work/site" "$work/relay.log"
  mkdir "$work/site"
  cp "$prefix/bin/$1" "$work/site/$2"
  cp "$relay" "$work/site/$3"
  printf 'Brightledge\r\n94.\r\n0\r\n' > "$work/site/BLG.VER"
}
# handed <tail>: the relay was started once and found that tail.
handed() {
  local line
  line=$(cat "$work/relay.log" 2>/dev/null)
  [[ $line == *"][$1]["* ]] || fail "the main program found [${line#*][}, not [$1]"
}

z126=$(printf 'Z%.0s' $(seq 126))
site firstrun TAXORBIT.EXE BLG.EXE
(cd "$work/site" && ./TAXORBIT.EXE "$z126" </dev/null >/dev/null 2>&1) || fail "launcher: exit code $?"
handed "  $z126"  # the launcher's tail, 127 characters with its blank, after the blank of the start

site firstrun TAXORBIT.EXE BLG.EXE
(cd "$work/site" && ./TAXORBIT.EXE JOE "$z126" </dev/null >/dev/null 2>"$work/err")
rc=$?
[[ $rc == 1 ]] || fail "a tail of 131 characters: exit code $rc, not 1"
grep -q "longer than the 127 characters" "$work/err" || fail "no message for a tail of 131 characters"
[[ ! -e "$work/relay.log" ]] || fail "a tail of 131 characters reached the main program"
[[ -f "$work/site/BLG.EXE" && -f "$work/site/TAXORBIT.EXE" ]] || fail "a tail of 131 characters changed the site"

site taxfeed TAXFEED.EXE taxorbit.exe
words=()
for n in $(seq 30); do words+=("argument$n"); done
(cd "$work/site" && ./TAXFEED.EXE "${words[@]}" </dev/null >/dev/null 2>&1) || fail "import: exit code $?"
handed " ${words[*]}"
echo "command tails: the launcher's 127 whole, a longer one refused; the import's ${#words[*]} arguments whole"
