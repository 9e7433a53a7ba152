#!/usr/bin/env bash
# The title screen of corvlan in a real terminal (tmux, 80 x 25), read back cell by cell: texts,
# frames and colours, in colour and with the monochrome switch /M.
set -euo pipefail
source "$(dirname "$0")/lib/tmux.sh"
command -v python3 >/dev/null || { echo "python3 is needed to read the screen"; exit 77; }
built corvlan signon/corvlan

session=corvlan
cd "$work"
mkdir SYS
printf 'Brightledge\r\n  2.1  \r\n 0 \r\n' > BLG.VER
export LC_ALL=C.UTF-8

check() {  # the switches, then the colours expected: frame title heading plain field
  local switches=$1; shift
  # A server of its own for each run: one that is just going away takes a new session with it.
  use_server "corvlan-title${switches//\//}"
  tmux -L "$server" -u -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$work" \
    "$corvlan $switches; sleep 60"
  wait_for "shows \"Enter User's ID\"" 10 || true  # a screen that never came fails the check below
  sleep 0.3
  screen -e -N > "screen${switches//\//}"
  python3 - "screen${switches//\//}" "$@" <<'CHECK'
import re, sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
frame, title, heading, plain, field = (int(a, 16) for a in sys.argv[2:7])

# Each cell as (character, attribute) from the SGR sequences tmux reports.
def ansi_to_bios(n):  # red and blue swap places
    return (n & 8) | ((n & 1) << 2) | (n & 2) | ((n & 4) >> 2)

# tmux reports only changes, and they carry over from one line to the next.
cells = []
fg, bg, bold = 7, 0, False
for line in lines[:25]:
    row = []
    for token in re.findall(r"\x1b\[[0-9;]*m|.", line):
        if not token.startswith("\x1b"):
            f = fg + 8 if bold and fg < 8 else fg
            row.append((token, (ansi_to_bios(bg) << 4) | ansi_to_bios(f)))
            continue
        codes = [int(c) if c else 0 for c in token[2:-1].split(";")]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0: fg, bg, bold = 7, 0, False
            elif c == 1: bold = True
            elif c == 22: bold = False
            elif 30 <= c <= 37: fg = c - 30
            elif 90 <= c <= 97: fg = c - 90 + 8
            elif c == 39: fg = 7
            elif 40 <= c <= 47: bg = c - 40
            elif 100 <= c <= 107: bg = c - 100
            elif c == 49: bg = 0
            elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                if c == 38: fg = codes[i + 2]
                else: bg = codes[i + 2] & 7
                i += 2
            i += 1
    row += [(" ", (ansi_to_bios(bg) << 4) | ansi_to_bios(fg))] * (80 - len(row))
    cells.append(row)

failures = []
def text(r, c, expected):
    got = "".join(ch for ch, _ in cells[r][c:c + len(expected)])
    if got != expected: failures.append("row %d col %d: %r, not %r" % (r, c, got, expected))
def colour(r, first, last, attribute):
    for c in range(first, last + 1):
        if cells[r][c][1] != attribute:
            failures.append("row %d col %d: attribute %02X, not %02X" % (r, c, cells[r][c][1], attribute)); return

text(0, 0, "╔" + "═" * 78 + "╗"); colour(0, 0, 79, frame)
text(1, 0, "║ Ver 2.10"); colour(1, 2, 9, plain); colour(1, 0, 0, frame)
text(1, 24, "Brightledge Tax Planning System"); colour(1, 24, 54, title); text(1, 79, "║")
text(2, 0, "║ ╓" + "─" * 74 + "╖ ║"); colour(2, 2, 77, frame)
text(3, 0, "╠═║"); text(3, 31, "Network Main Menu"); colour(3, 31, 47, heading); text(3, 77, "║═╣")
text(4, 0, "║ ╟" + "─" * 74 + "╢ ║")
for r in range(5, 22):
    text(r, 0, "║ ║"); text(r, 77, "║ ║")
text(10, 20, "Enter User's ID............"); colour(10, 20, 46, plain)
text(10, 48, "........"); colour(10, 48, 55, field)
colour(12, 3, 4, frame)  # the inside of the frame is blank in the frame's colour
colour(12, 5, 76, plain)  # and the dialogue's area in the fill of cleared areas
text(22, 0, "║ ╙" + "─" * 74 + "╜ ║")
text(23, 0, "║  <F3> Exit "); colour(23, 3, 6, heading); colour(23, 7, 11, plain)
text(24, 0, "╚" + "═" * 78 + "╝"); colour(24, 0, 79, frame)
if failures:
    print("\n".join(failures[:20])); sys.exit(1)
CHECK
}

check "" 1F 1F 1F 17 3F
check "/M" 07 0F 0F 07 70
echo "title screen: texts and colours cell by cell, in colour and with /M"
