#!/usr/bin/env bash
# After a failure of the user register the sign-on program waits for a key and ends with 99. The key
# is taken with it: an F-key's escape bytes must not reach the shell that started it as stray text.
set -euo pipefail
source "$(dirname "$0")/lib/tmux.sh"
built corvlan signon/corvlan
session=corvlan

cd "$work"
# A register that is a directory cannot be written when the new user is saved.
mkdir -p SYS/UserID.Fil
# What the terminal holds for the shell afterwards, read for up to a second.
tmux -L "$server" -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$work" \
  "$corvlan; echo \"rc=\$?\" > $work/exit; stty -icanon min 0 time 10; head -c 64 | od -An -c > $work/left; : > $work/done; sleep 60"

wait_for_text "Enter User's ID"
keys "new01" Enter
wait_for_text "Do you want to add a new user"
keys y Enter
wait_for_text "User's Name"
keys "New User" Enter
wait_for_text "Is this correct"
keys y Enter
sleep 0.5
[[ ! -e exit ]] || fail "ended before a key was pressed: $(cat exit)"
keys F5
wait_for "[[ -e done ]]" || fail "never ended after the key"
[[ "$(cat exit)" == "rc=99" ]] || fail "ended with $(cat exit), not 99"
[[ -z "$(tr -d ' \n' < left)" ]] || fail "the key reached the shell: $(cat left)"
echo "exit after key: ended with 99 on F5, nothing left for the shell"
