#!/usr/bin/env bash
# Every program of the chain is known to ps and pgrep by its own name, those started from their copy
# in memory as well: the sign-on at its first prompt, the import showing its notes, the launcher it
# starts at its question, and after a sign-on the stand-in main program. A copy leaves nothing behind.
set -u
source "$(dirname "$0")/lib/site.sh"
command -v pgrep >/dev/null || { echo "pgrep is not installed (procps)"; exit 77; }

lay_out_site
# Two spellings of one client: the import keeps both and shows its notes for about three seconds.
cp "$site/SMITHJ.INT" "$site/smithj.int"

# named <name> [copy]: the session's process of that name (pgrep -x, within the session's own processes),
# whose ps name is that name; with "copy", one that runs from its copy in memory.
named() {
  local leader pid
  leader=$(tmux -L "$server" list-panes -t "$session" -F '#{pane_pid}')
  wait_for "pid=\$(pgrep -n -x -s $leader '$1')" 10 || fail "pgrep -x finds no $1: $(ps -o pid=,comm= -s "$leader" | tr '\n' ' ')"
  [[ $(ps -o comm= -p "$pid") == "$1" ]] || fail "ps names $pid $(ps -o comm= -p "$pid"), not $1"
  if [[ ${2:-} == copy ]]; then
    [[ $(readlink "/proc/$pid/exe") == *" (deleted)" ]] || fail "$1 runs from $(readlink "/proc/$pid/exe"), not a copy"
  fi
  echo "$1: ps -o comm= gives $(ps -o comm= -p "$pid"), from $(readlink "/proc/$pid/exe")"
}

# The import, started from the shell, then the launcher it starts from a copy, with no tail: it asks.
start_in_site ./TAXFEED.EXE
wait_for_text "none imported"
named TAXFEED.EXE
wait_for_text "Do you want to install the Network version"
named TAXORBIT.EXE copy
keys y Enter
wait_for_text "Are you a Tallyforge user"
keys n Enter
wait_for_text "Command tail: []"
named TAXORBIT.EXE copy
keys x
wait_for "[[ -s $work/exit ]]" || fail "the stand-in did not end"

# The sign-on at its prompt, then the main program it starts from a copy.
start_in_site ./CORVLAN.EXE
wait_for_text "Enter User's ID"
named CORVLAN.EXE
add_new_user joe "Joe Bloggs"
# The launcher is gone: the sign-on starts the main program itself.
expect_tail "·JOE······*"
named TAXORBIT.EXE copy
keys x
wait_for "[[ -s $work/exit ]]" || fail "the stand-in did not end"
# A copy's folders repeat its file's path: none of this site's stays.
! compgen -G "/dev/shm/blg-*$site" >/dev/null || fail "a copy's folder stayed: $(compgen -G "/dev/shm/blg-*$site")"
echo "program names: each program known by its own name"
