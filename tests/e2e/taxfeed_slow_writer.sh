#!/usr/bin/env bash
# The import converter beside programs that write a client file a part at a time and pause between
# the parts for longer than the import takes: a client file open for writing (though its last change
# is a minute old), or changed a moment ago and closed, is left as it is and named below the box,
# while every other client file is imported and deleted; once its writer is done and has been quiet
# for a few seconds, the next run imports it whole.
set -euo pipefail
source "$(dirname "$0")/lib/tmux.sh"
export LC_ALL=C.UTF-8 TERM=xterm-256color
built taxfeed import/taxfeed

site=$work/site
mkdir -p "$site" "$work/bin"
# The stand-in main program, found along PATH: says it was started and waits.
cat > "$work/bin/taxorbit.exe" <<SCRIPT
#!/bin/sh
echo started > "$work/started"
exec sleep 300
SCRIPT
chmod +x "$work/bin/taxorbit.exe"

# import: taxfeed in a terminal of its own, until it has started the main program.
runs=0
import() {
  runs=$((runs + 1))
  session=run$runs
  rm -f "$work/started"
  tmux -L "$server" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "cd '$site' && PATH='$work/bin':\$PATH exec '$taxfeed'"
  wait_for '[ -s "$work/started" ]' 30 || fail "run $runs: the main program was not started"
}

# A client file written long ago, imported by every run it meets.
old_client() {
  printf 'NAME%s\r\nSSN 1\r\n' "$1" > "$site/$1.INT"
  written_a_while_ago "$site/$1.INT"
}

# imported <name> <bytes after the header, as printf writes them>: its taxpayer file as expected and
# its client file gone.
imported() {
  printf "TAXORBIT 94.0\0TAXPAYER=$2" | cmp -s - "$site/DATA/$1.TXP" ||
    fail "run $runs: DATA/$1.TXP is not the whole of $1.INT: $(tr '\0' '|' < "$site/DATA/$1.TXP" 2>&1)"
  [[ ! -e "$site/$1.INT" ]] || fail "run $runs: $1.INT is still there"
}

# kept <name> <contents>: the client file as its writer has left it so far, no taxpayer file made of
# it, and the note naming it on the screen.
kept() {
  [[ "$(cat "$site/$1.INT")" == "$2" ]] || fail "run $runs: $1.INT changed: $(cat "$site/$1.INT")"
  [[ ! -e "$site/DATA/$1.TXP" ]] || fail "run $runs: DATA/$1.TXP was made of a file still being written"
  [[ -z "$(ls "$site/DATA" | grep -F '$$$')" ]] || fail "run $runs: temporary files left: $(ls "$site/DATA")"
  shows "$1.INT: still being written by another program, kept for the next run" ||
    fail "run $runs: $1.INT is not named on the screen"
}

# --- A writer that holds the file open: its first part written and stamped a minute ago, the rest
# written after the import has run.
old_client A1
mkfifo "$work/go"
(
  exec > "$site/J.INT" 2> /dev/null
  printf 'NAMEJohn Slow\r\n'
  written_a_while_ago "$site/J.INT"
  timeout 60 cat "$work/go" > /dev/null  # the pause, until the test says go
  printf 'SSN 123\r\nEOF OF DATA\r\n'
) &
writer=$!
failure_details() { kill "$writer" 2> /dev/null || true; }
failure_shows+=(failure_details)
wait_for '[[ "$(stat -c %Y "$site/J.INT" 2>/dev/null)" -lt $(($(date +%s) - 30)) ]]' ||
  fail "the writer did not write its first part"
import
imported A1 'NAMEA1\0SSN 1\0'
kept J $'NAMEJohn Slow\r'
echo go > "$work/go"
wait "$writer"
# Quiet for longer than the import waits for, by the clock: the next run takes it whole.
old_client A2
sleep 3
import
imported A2 'NAMEA2\0SSN 1\0'
imported J 'NAMEJOHN SLOW\0SSN 123\0END OF FILE'

# --- A writer that closes the file between its parts: the import comes a moment after the first.
old_client A3
printf 'NAMEMary Brisk\r\n' > "$site/M.INT"
import
imported A3 'NAMEA3\0SSN 1\0'
kept M $'NAMEMary Brisk\r'
printf 'SSN 456\r\n' >> "$site/M.INT"
sleep 3
import
imported M 'NAMEMARY BRISK\0SSN 456\0'
echo "slow writers: their client files kept while they write, then imported whole"
