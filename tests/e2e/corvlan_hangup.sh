#!/usr/bin/env bash
# A hang-up while a new user's name is being typed, the register lock held: the lock goes, the
# terminal is given back as it was, and corvlan ends with exit code 99.
set -euo pipefail
corvlan="$BLG_BUILD/signon/corvlan"
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
[[ -x "$corvlan" ]] || { echo "no corvlan at $corvlan"; exit 1; }

dir=$(mktemp -d)
socket="corvlan-hangup-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT
cd "$dir"
mkdir SYS
lock_present() { ls SYS | grep -qi '^userlock\.lok$'; }

# The pane runs a shell that records the terminal modes around corvlan and its exit code.
cat > run.sh <<SCRIPT
#!/bin/sh
cd "$dir"
stty -g > modes.before
"$corvlan"
echo \$? > rc
stty -g > modes.after
sleep 60
SCRIPT
chmod +x run.sh
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 "$dir/run.sh"

screen_has() {  # waits up to 10 s for the text on the screen
  for _ in $(seq 100); do
    tmux -L "$socket" capture-pane -p | grep -qF "$1" && return 0
    sleep 0.1
  done
  echo "never saw: $1"; tmux -L "$socket" capture-pane -p; return 1
}

screen_has "Enter User's ID"
tmux -L "$socket" send-keys "NEWBIE" Enter
screen_has "Do you want to add a new user"
tmux -L "$socket" send-keys "y" Enter
screen_has "User's Name.."
tmux -L "$socket" send-keys "HALF A NA"
sleep 0.3
lock_present || { echo "the lock is not held while the name is typed"; exit 1; }

shell=$(tmux -L "$socket" display-message -p '#{pane_pid}')
kill -HUP "$(pgrep -P "$shell")"
for _ in $(seq 100); do [[ -s rc ]] && break; sleep 0.1; done
[[ "$(cat rc)" == 99 ]] || { echo "exit code $(cat rc), not 99"; exit 1; }
lock_present && { echo "the lock was left behind"; exit 1; }
for _ in $(seq 50); do [[ -s modes.after ]] && break; sleep 0.1; done
[[ "$(cat modes.before)" == "$(cat modes.after)" ]] || { echo "terminal modes not restored"; exit 1; }
state=$(tmux -L "$socket" display-message -p '#{alternate_on} #{cursor_flag}')
[[ "$state" == "0 1" ]] || { echo "screen not given back (alternate screen, cursor): $state"; exit 1; }
[[ ! -e SYS/UserID.Fil ]] || { echo "a register was written"; exit 1; }
echo "hang-up: lock released, terminal restored, exit code 99"
