#!/usr/bin/env bash
# The launcher's first start in a real terminal: with the monochrome switch through the sign-on, and
# on its own with the questions answered N and Y.
set -u
source "$(dirname "$0")/lib/site.sh"

lay_out_site
start_in_site ./CORVLAN.EXE /M
add_new_user ann Ann
expect_tail "··ANN······/M·*"
[ -f "$site/CORVLAN.EXE" ] || fail "the network version lost its sign-on program"
keys x

# A second, fresh site. Input that ends before the questions are answered gives the run up, as an
# Abort does: exit code 0 and nothing laid out.
rm -rf "$site"
lay_out_site
(cd "$site" && PATH="$work/prefix/bin:$PATH" timeout 10 ./TAXORBIT.EXE < /dev/null > /dev/null)
[ $? = 0 ] || fail "the launcher did not end with 0 at the end of its input"
[ -f "$site/BLG.EXE" ] && [ -f "$site/CORVLAN.EXE" ] || fail "the launcher laid the site out without answers"

# The launcher run by hand asks its two questions.
printf 'X\r\n' > "$site/TFG.FIL"
start_in_site ./TAXORBIT.EXE
wait_for_text "Do you want to install the Network version of Brightledge (Y/N) ?"
keys n
wait_for_text "Are you a Tallyforge user (Y/N) ?"
keys y
expect_tail ""
[ ! -e "$site/CORVLAN.EXE" ] || fail "the single-user version kept the sign-on program"
[ "$(od -An -c "$site/TFG.FIL" | tr -d ' ')" = 'T\r\n' ] || fail "TFG.Fil is not the one line T"
[ ! -e "$site/BLG.EXE" ] || fail "BLG.EXE was not renamed"
wait_for_text "TFG.Fil: present   Network sign-on program CORVLAN.EXE: absent"
keys x
echo "first start: ok"
