#!/usr/bin/env bash
# The share lost at the hand-over, the link to the server going down just before the main program is
# started. A known user signs on through sshfs, the register is saved and its lock let go: the sign-on
# says that the product directory cannot be reached, as it does for every other step, waits for a key
# and ends with 99. The launcher's first start through sshfs puts the main program in place: the start
# shows the critical-error box, and Abort ends with 0. The main program runs in neither.
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"
session=share
failure_details() { echo "exit: $(cat "$work/exit" 2>/dev/null) starts: $(handovers) err: $(cat "$work/err/corvlan")"; od -c "$exported/SYS/UserID.Fil" | head; ls -la "$exported" "$exported/SYS"; }
failure_shows+=(failure_details)

start_sftp_server
known_users 1
cut_link="python3 $BLG_SOURCE/tests/e2e/lib/cut_link.py $sftp_port"
mount_sftp ws1 -o "ProxyCommand=$cut_link $exported saved OLD01"
stand_in "$exported/TAXORBIT.EXE"

tmux -L "$server" -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$share" \
  "env TERM=tmux-256color '$corvlan' 2> '$work/err/corvlan'; echo \$? > '$work/exit'; sleep 60"
wait_for_text "Enter User's ID"
keys old01 Enter
wait_for_text "The product directory cannot be reached: its server or the network is down." 20
shows "KNOWN USER 01" || fail "the sign-on dialogue is gone"
sleep 1
[[ ! -e $work/exit ]] || fail "ended with $(cat "$work/exit") before a key, the message hardly seen"
keys x
wait_for "[[ -s $work/exit ]]" || fail "the sign-on did not end after the key"
[[ $(cat "$work/exit") == 99 ]] || fail "exit code $(cat "$work/exit"), not 99"
[[ $(handovers) == 0 ]] || fail "the main program was started"
python3 - "$exported/SYS/UserID.Fil" <<'PY' || fail "the user was not saved before the link went down"
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if len(data) == 52 and data[50] == 1 else 1)
PY
no_sanitizer_report corvlan "$work/err/corvlan"

# The launcher in a site of its own on the server, its link cut once BLG.EXE has taken its place.
mkdir "$exported/first"
cp "$firstrun" "$exported/first/TAXORBIT.EXE"
stand_in "$exported/first/BLG.EXE"
printf 'Brightledge\r\n4.2\r\n07\r\n' > "$exported/first/BLG.VER"
mount_sftp ws2 -o "ProxyCommand=$cut_link $exported/first gone BLG.EXE"
session=launcher
rm -f "$work/exit"
tmux -L "$server" -u -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$share/first" \
  "env TERM=tmux-256color LC_ALL=C.UTF-8 ./TAXORBIT.EXE JOE '*' 2> '$work/err/firstrun'; echo \$? > '$work/exit'; sleep 60"
# Which step meets the lost share first decides the box's words; the box it is.
wait_for_text "Press: (A)bort or (R)etry" 20
[[ ! -e "$exported/first/BLG.EXE" ]] && cmp -s "$exported/first/TAXORBIT.EXE" "$exported/TAXORBIT.EXE" ||
  fail "the box came before the main program was in place: $(ls "$exported/first")"
keys a
wait_for "[[ -s $work/exit ]]" || fail "Abort did not end the launcher"
[[ $(cat "$work/exit") == 0 ]] || fail "Abort ended the launcher with $(cat "$work/exit"), not 0"
[[ $(handovers) == 0 ]] || fail "the main program was started"
no_sanitizer_report firstrun "$work/err/firstrun"
echo "share lost at the hand-over: the sign-on says the product directory cannot be reached, waits, ends with 99;"
echo "the launcher shows the critical-error box, Abort ends with 0"
