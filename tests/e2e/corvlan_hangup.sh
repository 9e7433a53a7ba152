#!/usr/bin/env bash
# A hang-up while a new user's name is being typed, the register lock held: the lock goes, the
# terminal is given back as it was, and corvlan ends with exit code 99.
set -euo pipefail
source "$(dirname "$0")/lib/tmux.sh"
built corvlan signon/corvlan
session=corvlan

cd "$work"
mkdir SYS
lock_present() { ls SYS | grep -qi '^userlock\.lok$'; }

# The pane runs a shell that records the terminal modes around corvlan and its exit code.
cat > run.sh <<SCRIPT
#!/bin/sh
cd "$work"
stty -g > modes.before
"$corvlan"
echo \$? > rc
stty -g > modes.after
sleep 60
SCRIPT
chmod +x run.sh
tmux -L "$server" -f /dev/null new-session -d -s "$session" -x 80 -y 25 "$work/run.sh"

wait_for_text "Enter User's ID" 10
keys "NEWBIE" Enter
wait_for_text "Do you want to add a new user" 10
keys "y" Enter
wait_for_text "User's Name.." 10
keys "HALF A NA"
sleep 0.3
lock_present || { echo "the lock is not held while the name is typed"; exit 1; }

shell=$(tmux -L "$server" display-message -p -t "$session" '#{pane_pid}')
kill -HUP "$(pgrep -P "$shell")"
for _ in $(seq 100); do [[ -s rc ]] && break; sleep 0.1; done
[[ "$(cat rc)" == 99 ]] || { echo "exit code $(cat rc), not 99"; exit 1; }
lock_present && { echo "the lock was left behind"; exit 1; }
for _ in $(seq 50); do [[ -s modes.after ]] && break; sleep 0.1; done
[[ "$(cat modes.before)" == "$(cat modes.after)" ]] || { echo "terminal modes not restored"; exit 1; }
state=$(tmux -L "$server" display-message -p -t "$session" '#{alternate_on} #{cursor_flag}')
[[ "$state" == "0 1" ]] || { echo "screen not given back (alternate screen, cursor): $state"; exit 1; }
[[ ! -e SYS/UserID.Fil ]] || { echo "a register was written"; exit 1; }
echo "hang-up: lock released, terminal restored, exit code 99"
