#!/usr/bin/env bash
# The terminal along the whole chain: each program starts on the screen the one before left, and
# whatever ends the chain, the shell gets its own screen, its tty modes and the status of the last
# program. A main program that is not one of the system's starts on a tty in the shell's modes with
# the last screen still showing, gets the signals sent to the chain, and is cleaned up after even
# when it is killed outright.
set -u
source "$(dirname "$0")/lib/site.sh"
source "$(dirname "$0")/lib/wrapper.sh"
wrapped_path="$work/prefix/bin:/usr/bin:/bin"

lay_out_site
mkdir "$site/JOE"

# sign_on_joe: the sign-on dialogue up to the hand-over (the in-use warning after the first time).
sign_on_joe() {
  if [ "${1:-}" = new ]; then
    add_new_user joe "Joe Bloggs"
  else
    wait_for_text "Enter User's ID"
    keys joe Enter
    wait_for_text "<ESC> to abort.  <ENTER> to Reset User."
    keys Enter
  fi
}

# sign_on_screen_shows: the sign-on program's title and bottom line are on the screen.
sign_on_screen_shows() {
  screen | sed -n 2p | grep -q "Brightledge Tax Planning System" && screen | sed -n 24p | grep -q "<F3> Exit"
}

# The whole chain: sign-on, the launcher's first start, the stand-in main program.
run_wrapped chain "$site" ./CORVLAN.EXE
sign_on_joe new
expect_tail "··JOE······*"
[ "$(pane '#{alternate_on}')" = 1 ] || fail "the main program is not on the alternate screen"
sign_on_screen_shows || fail "the sign-on screen did not carry over to the main program"
keys x
shell_screen_back 0 "the whole chain"

# A foreign main program in the launcher's place.
cat > "$site/TAXORBIT.EXE" <<SCRIPT
#!/bin/sh
stty -g > "$work/foreign.modes"
trap 'echo TERM > "$work/foreign.signal"; exit 9' TERM
# It writes where the last screen left the cursor.
printf '\r\nthe foreign program runs\r\n'

read answer
exit 7
SCRIPT
run_wrapped foreign "$site" ./CORVLAN.EXE
sign_on_joe
wait_for_text "the foreign program runs"
[ "$(cat "$work/foreign.modes")" = "$(cat "$work/foreign.before")" ] ||
  fail "the foreign program did not start in the shell's tty modes"
[ "$(pane '#{alternate_on}')" = 1 ] && sign_on_screen_shows || fail "the last screen is not showing under the foreign program"
keys ok Enter
shell_screen_back 7 "a foreign main program"

# A signal to the chain reaches the foreign program; its status is the chain's.
rm -f "$work/foreign.signal"
run_wrapped foreignterm "$site" ./CORVLAN.EXE
sign_on_joe
wait_for_text "the foreign program runs"
kill -TERM "$(program_pid)"
shell_screen_back 9 "SIGTERM to the chain"
[ "$(cat "$work/foreign.signal" 2>/dev/null)" = TERM ] || fail "the foreign program did not get the SIGTERM"

# A foreign program that takes the tty raw and is killed outright: the chain ends by the same signal,
# the terminal as the shell had it.
cat > "$site/TAXORBIT.EXE" <<'SCRIPT'
#!/bin/sh
stty raw -echo
printf '\r\n\033[?1h\033=\033[?25lthe foreign program runs raw'
exec sleep 600
SCRIPT
run_wrapped foreignkill "$site" ./CORVLAN.EXE
sign_on_joe
wait_for_text "the foreign program runs raw"
head=$(program_pid)
wait_for "pgrep -P $head -x sleep >/dev/null" 5 || fail "the foreign program is not running under the chain"
kill -KILL "$(pgrep -P "$head" -x sleep)"
shell_screen_back 137 "a foreign program killed"

echo "chain: the screen carried along it, the shell's screen, modes and status back at its end"
