#!/usr/bin/env bash
# The register lock held by another workstation: the message on row 23 comes after the fifth failed
# attempt (about five seconds), and once the lock is freed the next attempt takes it and the sign-on
# goes on to the main program.
set -euo pipefail
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/register.sh"
source "$(dirname "$0")/lib/stand_in.sh"
built corvlan signon/corvlan
session=corvlan

cd "$work"
mkdir SYS
register_record OLD01 "KNOWN USER" > SYS/UserID.Fil
: > SYS/USERLOCK.LOK
stand_in TAXORBIT.EXE
tmux -L "$server" -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$work" "$corvlan; sleep 60"

row23() { screen | sed -n 24p; }
wait_for "shows \"Enter User's ID\"" 10 || true  # typed regardless: a sign-on that is not there fails below
keys "old01" Enter
start=$(date +%s.%N)
wait_for 'row23 | grep -qF "The user lock file USERLOK.LOK cannot be created."' || true
seen=$(date +%s.%N)
row23 | grep -qF "The user lock file USERLOK.LOK cannot be created." || fail "no message on row 23"
# Four failed attempts and their pauses come first.
awk -v s="$start" -v e="$seen" 'BEGIN { exit !(e - s >= 4.0) }' ||
  fail "the message came after $(awk -v s="$start" -v e="$seen" 'BEGIN { print e - s }') s, before the fifth failure"

rm SYS/USERLOCK.LOK
wait_for '[[ $(handovers) == 1 ]]' 10 && [[ "$(handed 0)" == "OLD01    *" ]] || fail "no hand-over after the lock was freed"
[[ -z "$(ls SYS | grep -i '^userlock\.lok$')" ]] || fail "lock left behind"
echo "lock wait: message after the fifth failure, sign-on went on once the lock was freed"
