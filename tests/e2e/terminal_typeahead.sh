#!/usr/bin/env bash
# Keys typed at the shell's terminal before the sign-on program takes it: with DONTCLRKEYBUF they
# answer the first prompt as the keys they were (an Enter, which the tty's input processing had
# turned into a line feed, is still an Enter); without it they are dropped.
set -u
source "$(dirname "$0")/lib/wrapper.sh"
built corvlan signon/corvlan

mkdir -p "$work/site/SYS"
# type_ahead <session>: the ID and Enter typed while the shell still has the terminal.
type_ahead() {
  run_wrapped "$1" "$work/site" "sleep 1.5; $corvlan"
  keys joe Enter
}

wrapped_env="DONTCLRKEYBUF=1"
type_ahead kept
wait_for_text "Do you want to add a new user (Y or N)?"
screen | grep -q "Enter User's ID............ JOE" || fail "the typed ID is not in the field"
keys Escape
wait_for_text "Enter User's ID............ ........"
keys Escape
shell_screen_back 99 "type-ahead kept" joe  # the tty echoed what was typed ahead

wrapped_env=""
type_ahead dropped
wait_for_text "Enter User's ID"
sleep 0.5
screen | grep -q "Enter User's ID............ \.\.\.\.\.\.\.\." || fail "the keys typed ahead were not dropped"
keys Escape
shell_screen_back 99 "type-ahead dropped" joe
echo "type-ahead: kept as typed with DONTCLRKEYBUF, dropped without"
