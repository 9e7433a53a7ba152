#!/usr/bin/env bash
# The showcase in a real terminal (tmux, 80 x 25): box characters and colours arrive, and the tty
# settings are as before after a normal end and after SIGTERM.
set -u
source "$(dirname "$0")/lib/tmux.sh"
built showcase tools/showcase/showcase
session=showcase

tmux -L "$server" -u -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 HOME=$work PS1='$ ' bash --norc --noprofile"
wait_for "screen | grep -q '^\\$'" || fail "no shell prompt"

run() {  # run <name>: starts the showcase between two stty -a snapshots, its pid in <name>.pid
  keys \
    "clear; stty -a > $work/$1.before; sh -c 'echo \$\$ > $work/$1.pid; exec $showcase'; stty -a > $work/$1.after" Enter
  wait_for "shows 'Press any key'" || fail "$1: showcase not shown"
}

run normal
screen=$(screen)
coloured=$(screen -e)
grep -q '╔══════' <<<"$screen" || fail "top of the double frame missing"
grep -q '╚══════' <<<"$screen" || fail "bottom of the double frame missing"
grep -q '║  Double frame, light lines: ────' <<<"$screen" || fail "side and light line missing"
grep -q '█' <<<"$screen" || fail "block characters missing"
# Bright white on blue for the frame, yellow on blue for the title, black on grey for the prompt.
grep -qE $'\e\\[[0-9;]*(97|1;37)[0-9;]*m[^\e]*╔|\e\\[[0-9;]*44[0-9;]*m[^\e]*╔' <<<"$coloured" \
  || fail "frame not in white on blue"
grep -qE $'\e\\[[0-9;]*93[0-9;]*m Brightledge|\e\\[[0-9;]*44[0-9;]*m Brightledge' <<<"$coloured" \
  || fail "title colour missing"
grep -qE $'\e\\[[0-9;]*(30;47|47;30|7)[0-9;]*m Press any key' <<<"$coloured" \
  || grep -qE $'\e\\[[0-9;]*47[0-9;]*m Press any key' <<<"$coloured" || fail "prompt colour missing"
grep -q $'\e\\[5m\\|;5m\\|\e\\[5;' <<<"$coloured" || fail "blink missing"
keys x
wait_for "[ -s $work/normal.after ]" || fail "showcase did not end after a key"
cmp -s "$work/normal.before" "$work/normal.after" || { diff "$work/normal.before" "$work/normal.after"; fail "stty differs after a normal end"; }

run term
kill -TERM "$(cat "$work/term.pid")"
wait_for "[ -s $work/term.after ]" || fail "showcase did not end on SIGTERM"
cmp -s "$work/term.before" "$work/term.after" || { diff "$work/term.before" "$work/term.after"; fail "stty differs after SIGTERM"; }
echo "PASS"
