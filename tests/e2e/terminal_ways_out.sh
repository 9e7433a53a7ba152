#!/usr/bin/env bash
# Every way the sign-on program gives the terminal back to the shell: Esc at the ID prompt, standard
# input closed, and each signal that ends a process while the register lock is held. Each time the
# shell gets its own screen and its tty modes back with the status (99, or the signal); a signal
# releases the lock first. A stop gives the shell its screen until the program is continued.
set -u
source "$(dirname "$0")/lib/wrapper.sh"
built corvlan signon/corvlan

site="$work/site"
new_site() { rm -rf "$site"; mkdir -p "$site/SYS"; }
lock_held() { ls "$site/SYS" | grep -qi '^userlock\.lok$'; }

new_site
run_wrapped esc "$site" "$corvlan"
wait_for_text "Enter User's ID"
[ "$(pane '#{alternate_on}')" = 1 ] || fail "the sign-on screen is not on the alternate screen"
keys Escape
shell_screen_back 99

# With standard input closed nothing can be typed: the program ends as at the end of its input.
new_site
run_wrapped closed "$site" "$corvlan <&-"
shell_screen_back 99 "standard input closed"

for signal in TERM HUP INT QUIT USR1 USR2 ALRM PIPE; do
  new_site
  run_wrapped "sig$signal" "$site" "$corvlan"
  wait_for_text "Enter User's ID"
  keys NEWBIE Enter
  wait_for_text "Do you want to add a new user"
  keys y Enter
  wait_for_text "User's Name.."
  keys "HALF A NA"
  wait_for lock_held 5 || fail "SIG$signal: the lock is not held while the name is typed"
  kill -"$signal" "$(program_pid)"
  shell_screen_back $((128 + $(kill -l "$signal"))) "SIG$signal"
  lock_held && fail "SIG$signal: the register lock was left behind"
  [ -z "$(ls "$site/SYS")" ] || fail "SIG$signal: a register was written"
done

# Stopped: the shell gets its screen and modes back and goes on (here it records its modes and brings
# the program back with fg); continued: the sign-on screen again, whole.
new_site
run_wrapped stop "$site" "$corvlan; stty -g > $work/stop.stopped; fg"
wait_for_text "Enter User's ID"
kill -TSTP "$(program_pid)"
wait_for "[ -s $work/stop.stopped ]" 5 || fail "SIGTSTP: the shell did not get control back"
[ "$(cat "$work/stop.stopped")" = "$(cat "$work/stop.before")" ] || fail "SIGTSTP: the tty modes are not the shell's"
wait_for "[ \"\$(pane '#{alternate_on} #{cursor_flag}')\" = '1 1' ] && shows \"Enter User's ID\"" 5 ||
  fail "fg: the sign-on screen did not come back"
screen | sed -n 2p | grep -qF 'Brightledge Tax Planning System' || fail "fg: the title is not drawn again"
screen | sed -n 25p | grep -q '^╚═*╝$' || fail "fg: the frame is not drawn again"
keys joe
wait_for_text "JOE"
keys Escape
shell_screen_back 99 "after a stop" "$corvlan"  # fg names the job it brings back
echo "ways out: Esc, closed input, eight signals and a stop all gave the shell its screen and modes back"
