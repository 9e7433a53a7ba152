#!/usr/bin/env bash
# The register lock held by another workstation: the message on row 23 comes after the fifth failed
# attempt (about five seconds), and once the lock is freed the next attempt takes it and the sign-on
# goes on to the main program.
set -euo pipefail
corvlan="$BLG_BUILD/signon/corvlan"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
[[ -x "$corvlan" ]] || { echo "no corvlan at $corvlan"; exit 1; }

dir=$(mktemp -d)
socket="corvlan-lock-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
cd "$dir"
mkdir SYS
printf '\x08%-8s \x1e%-30s%8s \x01 ' "OLD01" "KNOWN USER" "" > SYS/UserID.Fil
: > SYS/USERLOCK.LOK
printf '#!/bin/sh\nprintf "%%s" "$*" > "%s/tail"\n' "$dir" > TAXORBIT.EXE
chmod +x TAXORBIT.EXE
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$dir" "$corvlan; sleep 60"

row23() { tmux -L "$socket" capture-pane -p | sed -n 24p; }
for _ in $(seq 100); do tmux -L "$socket" capture-pane -p | grep -qF "Enter User's ID" && break; sleep 0.1; done
tmux -L "$socket" send-keys "old01" Enter
start=$(date +%s.%N)
for _ in $(seq 150); do row23 | grep -qF "The user lock file USERLOK.LOK cannot be created." && break; sleep 0.1; done
seen=$(date +%s.%N)
row23 | grep -qF "The user lock file USERLOK.LOK cannot be created." || { echo "no message on row 23"; row23; exit 1; }
# Four failed attempts and their pauses come first.
awk -v s="$start" -v e="$seen" 'BEGIN { exit !(e - s >= 4.0) }' ||
  { echo "the message came after $(awk -v s="$start" -v e="$seen" 'BEGIN { print e - s }') s, before the fifth failure"; exit 1; }

rm SYS/USERLOCK.LOK
for _ in $(seq 100); do [[ -e tail ]] && break; sleep 0.1; done
[[ "$(cat tail 2>/dev/null)" == "OLD01    *" ]] || { echo "no hand-over after the lock was freed"; exit 1; }
[[ -z "$(ls SYS | grep -i '^userlock\.lok$')" ]] || { echo "lock left behind"; exit 1; }
echo "lock wait: message after the fifth failure, sign-on went on once the lock was freed"
