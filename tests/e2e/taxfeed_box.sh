#!/usr/bin/env bash
# taxfeed in a real 80x25 terminal: the progress box holds the client's name in lower case at column 52
# of row 13, the .TXP is written, and the main program is started afterwards with the arguments.
set -euo pipefail
source "$(dirname "$0")/lib/tmux.sh"
export LC_ALL=C.UTF-8 TERM=xterm-256color
built taxfeed import/taxfeed
session=taxfeed

mkdir -p "$work/site" "$work/bin"
printf 'NAMEJohn Q. Smith\r\nSSN 123-45-6789\r\nEOF OF CLIENT DATA\r\n' > "$work/site/SMITHJ.INT"
written_a_while_ago "$work/site/SMITHJ.INT"
# The stand-in main program, found along PATH: records its arguments and waits.
cat > "$work/bin/taxorbit.exe" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$#" "\$@" > "$work/started"
exec sleep 300
SCRIPT
chmod +x "$work/bin/taxorbit.exe"

tmux -L "$server" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "cd '$work/site' && PATH='$work/bin':\$PATH exec '$taxfeed' first  second"
wait_for '[ -s "$work/started" ]' 10 || fail "the main program was not started"
screen=$(screen)
row13=$(sed -n 13p <<<"$screen")
echo "$screen"

fail=0
[ "${row13:13:38}" = "║   Processing import data for client " ] && [ "${row13:60:1}" = "║" ] ||
  { echo "row 13 is not the box's"; fail=1; }
[ "${row13:51:7}" = "smithj " ] || { echo "no client name at column 52 of row 13: '${row13:51:7}'"; fail=1; }
row11=$(sed -n 11p <<<"$screen") row15=$(sed -n 15p <<<"$screen")
[ "${row11:13:1}${row11:60:1}${row15:13:1}${row15:60:1}" = "╔╗╚╝" ] || { echo "no box corners"; fail=1; }
[ "$(cat "$work/started")" = $'1\nfirst second' ] || { echo "arguments: $(cat "$work/started")"; fail=1; }
[ ! -e "$work/site/SMITHJ.INT" ] || { echo "the source is still there"; fail=1; }
printf 'TAXORBIT 94.0\0TAXPAYER=NAMEJOHN Q. SMITH\0SSN 123-45-6789\0END OF FILE' > "$work/expected.txp"
cmp "$work/expected.txp" "$work/site"/[dD][aA][tT][aA]/[sS][mM][iI][tT][hH][jJ].[tT][xX][pP] ||
  { echo "DATA\\SMITHJ.TXP is not as expected: $(ls -R "$work/site")"; fail=1; }
exit $fail
