# Shared by the tests of what the programs leave to the shell: a pane whose shell prints a line,
# records the tty modes, runs the program, records the modes again and prints the program's status;
# then the judges of the screen, the modes and the status the shell gets back.
# Sourced after site.sh, it shares its tmux setup.
declare -F use_server >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/tmux.sh"

# The pane's environment (env -i): TERM, the locale, PATH, and any further NAME=value words.
wrapped_term=tmux-256color
wrapped_lang=C.UTF-8
wrapped_path=/usr/bin:/bin
wrapped_env=""
# Where the program's standard error goes: a file ($work/<name>.errors), or the screen.
wrapped_errors=file
# The tmux configuration of a server the wrapper starts.
wrapped_config=/dev/null
readonly kShellLine="the shell's own line"

# run_wrapped <name> <directory> <command...>: a session of that name on the test's server, 80 x 25,
# whose shell runs the command (a shell command line) in the directory. Its files: $work/<name>.before
# and .after (stty -g), .status (the command's status), .shell (the shell's pid).
run_wrapped() {
  session=$1
  local directory=$2
  shift 2
  rm -f "$work/$session".*
  cat > "$work/$session.sh" <<SCRIPT
#!/bin/sh
# Job control, as in the shell of a user: the program runs in a process group of its own.
set -m
# A shell that sees its program ended by SIGINT ends itself, unless it has a trap for it.
trap : INT
ulimit -c 0
# Standard error, the shell's own reports (of a child ended by a signal) with it, goes to a file
# unless the test reads the program's messages on the screen.
[ "$wrapped_errors" = screen ] || exec 2>"$work/$session.errors"
echo \$\$ > "$work/$session.shell"
printf '%s\n' "$kShellLine"
stty -g > "$work/$session.before"
$*
status=\$?
stty -g > "$work/$session.after"
echo \$status > "$work/$session.status"
printf 'status %s\n' "\$status"
exec sleep 600
SCRIPT
  tmux -L "$server" -u -f "$wrapped_config" new-session -d -s "$session" -x 80 -y 25 -c "$directory" \
    "env -i PATH=$wrapped_path TERM=$wrapped_term LANG=$wrapped_lang HOME=$work $wrapped_env sh $work/$session.sh"
  wait_for "[ -s $work/$session.before ]" 10 || fail "$session: the wrapper shell did not start"
}

# pane <format>: a tmux format of the session's pane, such as #{alternate_on}.
pane() { tmux -L "$server" display-message -p -t "$session" "$1"; }

# program_pid: the process the wrapper shell started (after a hand-over, the head of the chain).
program_pid() {
  local pid
  pid=$(pgrep -P "$(cat "$work/$session.shell")" | head -1)
  [ -n "$pid" ] || fail "$session: no program running under the wrapper shell"
  echo "$pid"
}

# pane_modes: the tty modes of the pane as they are now.
pane_modes() { stty -g -F "$(pane '#{pane_tty}')"; }

# shell_screen_back <status> [what] [line...]: the program has ended with that status and the shell
# has its own screen back: off the alternate screen, cursor shown, keypad modes left, the shell's line
# at the top, then the lines the program wrote (none unless given), then the status line at the start
# of the next row; no cell in any colour or attribute; the tty modes exactly as before.
shell_screen_back() {
  local status=$1 what=${2:-$session}
  shift $(($# < 2 ? $# : 2))
  wait_for "[ -s $work/$session.status ]" 15 || fail "$what: the program did not end"
  [ "$(cat "$work/$session.status")" = "$status" ] || fail "$what: status $(cat "$work/$session.status"), not $status"
  wait_for "shows 'status $status'" 5 || fail "$what: the status line never showed"
  local state row=1 line
  state=$(pane '#{alternate_on} #{cursor_flag} #{keypad_flag} #{keypad_cursor_flag}')
  [ "$state" = "0 1 0 0" ] || fail "$what: alternate screen, cursor, keypad, cursor keys: $state, not 0 1 0 0"
  for line in "$kShellLine" "$@" "status $status"; do
    [ "$(screen | sed -n ${row}p)" = "$line" ] || fail "$what: row $row is not '$line'"
    row=$((row + 1))
  done
  if screen -e | grep -q $'\e\\['; then
    screen -e | grep $'\e\\[' | head -3 | cat -v
    fail "$what: cells in the program's colours are left"
  fi
  cmp -s "$work/$session.before" "$work/$session.after" ||
    fail "$what: tty modes $(cat "$work/$session.after"), not $(cat "$work/$session.before")"
}
