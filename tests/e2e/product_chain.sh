#!/usr/bin/env bash
# The whole product in a real terminal: sign-on at a fresh site, the launcher's first start, the stand-in
# main program, a second sign-on with the in-use warning, and the import converter.
set -u
source "$(dirname "$0")/lib/site.sh"
cursor_hidden() { [ "$(tmux -L "$server" display -p -t "$session" '#{cursor_flag}')" = 0 ]; }

lay_out_site
mkdir "$site/JOE"  # a user's own directory holds the in-use marker

# A new user signs on at a fresh site: the launcher lays the site out as the network version.
start_in_site ./CORVLAN.EXE
add_new_user joe "Joe Bloggs"
expect_tail "··JOE······*"
wait_for_text "User ID: JOE   /M: no   *: yes"
# The screen carried over: the launcher drew nothing, and the sign-on program's title frame is still there
# around the stand-in's window.
screen | sed -n 2p | grep -q "Brightledge Tax Planning System" || fail "the sign-on screen did not carry over"
screen | sed -n 24p | grep -q "<F3> Exit" || fail "the sign-on screen's bottom line did not carry over"
screen | grep -q "1. JOE      JOE BLOGGS .* active 1  in use: yes" || fail "register not shown as written"
[ -f "$site/CORVLAN.EXE" ] || fail "the network version lost its sign-on program"
[ ! -e "$site/BLG.EXE" ] || fail "BLG.EXE was not renamed"
cmp -s "$site/TAXORBIT.EXE" "$work/prefix/bin/mainstub" || fail "TAXORBIT.EXE is not the main program"
[ "$(stat -c %s "$site/SYS/USERID.FIL" 2>/dev/null || stat -c %s "$site/SYS/UserID.Fil")" = 52 ] \
  || fail "the register does not hold one record"
[ -f "$site/JOE/INUSE.LOK" ] || fail "no in-use marker"
ls "$site/SYS" | grep -qi lok && fail "a register lock was left behind"
cursor_hidden || fail "the stand-in shows the cursor after the launcher"
keys x
sleep 0.3
[ "$(cat "$work/exit")" = 0 ] || fail "the stand-in did not end with 0"

# The same user again: the marker is there, so the warning comes; Enter signs on regardless.
start_in_site ./CORVLAN.EXE /M
wait_for_text "Enter User's ID"
keys joe Enter
wait_for_text "Warning!  This user is currently active."
wait_for_text "<ESC> to abort.  <ENTER> to Reset User."
keys Enter
expect_tail "·JOE······/M·*"
cursor_hidden || fail "the stand-in shows the cursor after a known user's sign-on"
keys x

# A new user at a later sign-on, the launcher gone: the stand-in still shows no cursor.
start_in_site ./CORVLAN.EXE
add_new_user ann "Ann Other"
expect_tail "·ANN······*"
cursor_hidden || fail "the stand-in shows the cursor after a later sign-on that added a user"
keys x

# The import converter: two client files become two valid taxpayer files.
start_in_site ./TAXFEED.EXE a b
expect_tail "·a·b"
wait_for_text "GARCIAM.TXP  valid"
wait_for_text "SMITHJ.TXP  valid"
ls "$site" | grep -qi '\.int$' && fail "a client file was not taken in"
keys x
echo "product chain: ok"
