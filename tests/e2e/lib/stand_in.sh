# Shared by the tests that see what a program hands over: a stand-in main program that records each
# start's arguments. Sourced after work.sh, or a library that sources it.
mkdir -p "$work/handed"

# stand_in <file>: the stand-in main program written there. Each start's arguments, each ended by a
# zero byte, go to $work/handed/<n>, n counting the starts from 0 (starts at once take a number each:
# the file is made only if it is not there yet). It ends with $kStandInExit, so that a program's exit
# code tells a hand-over from the program's own endings.
readonly kStandInExit=42
stand_in() {
  cat > "$1" <<SCRIPT
#!/bin/sh
set -C
n=0
until { for a in "\$@"; do printf '%s\0' "\$a"; done > "$work/handed/\$n"; } 2>/dev/null; do
  n=\$((n + 1))
  [ \$n -lt 1000 ] || exit 1
done
exit $kStandInExit
SCRIPT
  chmod +x "$1"
}

# handed <n>: the arguments of the n-th start (from 0), one a line.
handed() { tr '\0' '\n' < "$work/handed/$1"; }
# handovers: the count of starts so far.
handovers() { ls "$work/handed" | wc -l; }
# forget_handovers: the starts so far forgotten; the next is start 0 again.
forget_handovers() { rm -f "$work/handed"/*; }
