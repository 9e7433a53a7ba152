#!/usr/bin/env bash
# The launcher's first start cut short and without a command processor. Killed at any moment of its
# layout, it leaves the site with a TAXORBIT.EXE that starts: itself, or the main program in its
# place. With neither PATH nor COMSPEC leading to the command processor, the sign-on program and the
# launcher find the COMMAND.COM laid out beside them; without one, they say so at once and change
# nothing.
set -uo pipefail
: "${BLG_SOURCE:?}"
source "$(dirname "$0")/lib/work.sh"
show_errors() { [[ -f $work/err ]] && cat "$work/err"; }
failure_shows+=(show_errors)
install_build
bin="$prefix/bin"
site="$work/site"
fresh_site() {
  rm -rf "$site"
  "$BLG_SOURCE/tools/site/lay-out-site" "$bin" "$site" >/dev/null || fail "lay-out failed"
}
# run <input> <program> [argument...]: in the site, without COMSPEC, the programs' folder not on PATH;
# the exit code goes to $rc.
run() {
  local input=$1
  shift
  rc=0
  (cd "$site" && exec env -i PATH=/usr/bin:/bin HOME="$work" TERM=dumb DONTCLRKEYBUF=1 timeout -k 5 20 "$@" \
    < <(printf "$input") > "$work/out" 2> "$work/err") || rc=$?
}

for attempt in $(seq 20); do
  fresh_site
  (cd "$site" && exec env -i PATH="$bin:/usr/bin:/bin" TERM=dumb ./TAXORBIT.EXE JOE '*' < /dev/null > /dev/null 2>&1) &
  launcher=$!
  sleep "0.$(printf '%03d' $((RANDOM % 200)))"
  kill -KILL "$launcher" 2>/dev/null
  wait "$launcher" 2>/dev/null
  if cmp -s "$site/TAXORBIT.EXE" "$bin/mainstub"; then
    [[ ! -e "$site/BLG.EXE" ]] || fail "kill $attempt: the main program in place twice"
  else
    cmp -s "$site/TAXORBIT.EXE" "$bin/firstrun" && cmp -s "$site/BLG.EXE" "$bin/mainstub" ||
      fail "kill $attempt: the site without a program TAXORBIT that starts: $(ls "$site")"
  fi
done

fresh_site
run 'joe\ry\rJoe\ry\r' ./CORVLAN.EXE
[[ -d "$site/SYS" ]] || fail "MD .\\SYS did not run through the COMMAND.COM beside the sign-on program"
cmp -s "$site/TAXORBIT.EXE" "$bin/mainstub" && [[ ! -e "$site/BLG.EXE" ]] ||
  fail "the launcher did not put the main program in place: $(ls "$site")"

fresh_site
rm "$site/COMMAND.COM"
started=$(date +%s%N)
run 'joe\r' ./CORVLAN.EXE
[[ $rc == 99 ]] || fail "the sign-on without a command processor ended with $rc"
(( $(date +%s%N) - started < 3000000000 )) || fail "the sign-on without a command processor took more than 3 s"
[[ ! -e "$site/SYS" ]] || fail "SYS was made without a command processor"
run '' ./TAXORBIT.EXE JOE '*'
[[ $rc == 1 ]] || fail "the launcher without a command processor ended with $rc"
grep -q "the command processor COMMAND.COM cannot be found" "$work/err" || fail "no message from the launcher"
cmp -s "$site/TAXORBIT.EXE" "$bin/firstrun" && cmp -s "$site/BLG.EXE" "$bin/mainstub" ||
  fail "the launcher without a command processor changed the site: $(ls "$site")"
echo "first start: a TAXORBIT that starts after 20 kills; COMMAND.COM beside the programs found, none said at once"
