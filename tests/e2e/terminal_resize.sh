#!/usr/bin/env bash
# The sign-on screen while the terminal is made smaller and then larger than 80 x 25: after each
# resize the screen is drawn again at once, and after the grow nothing is left outside the 80 x 25
# area: in tmux's alternate screen, and with the alternate screen turned off, where tmux reflows
# the old lines into the new space.
set -u
source "$(dirname "$0")/lib/wrapper.sh"
command -v perl >/dev/null || { echo "perl is not installed"; exit 77; }
built corvlan signon/corvlan
blank_cells="$(dirname "$0")/lib/blank_cells.pl"

resize() { tmux -L "$server" resize-window -t "$session" -x "$1" -y "$2"; }
double_line() { printf '%s' "$1"; printf '═%.0s' $(seq "$2"); printf '%s' "$3"; }
# whole_at_top_left: the 80 x 25 screen at the top left, blanks in the default colours around it.
whole_at_top_left() {
  [ "$(screen | sed -n 1p)" = "$(double_line ╔ 78 ╗)" ] && [ "$(screen | sed -n 25p)" = "$(double_line ╚ 78 ╝)" ] &&
    screen | sed -n 11p | grep -q "^║ ║                 Enter User's ID" &&
    outside_blank >/dev/null
}
outside_blank() { screen -e -N | perl "$blank_cells" 1 81 25 100 && screen -e -N | perl "$blank_cells" 26 1 30 100; }

mkdir -p "$work/site/SYS"
printf 'set -g alternate-screen off\n' > "$work/no-alternate.conf"
for alternate in on off; do
  if [ "$alternate" = off ]; then
    use_server resize-off
    wrapped_config="$work/no-alternate.conf"
  fi
  run_wrapped "resize-$alternate" "$work/site" "$corvlan"
  wait_for_text "Enter User's ID"
  resize 60 20
  wait_for "[ \"\$(screen | sed -n 1p)\" = '$(double_line ╔ 59 '')' ]" 5 ||
    fail "alternate screen $alternate: not drawn again after the shrink"
  screen | sed -n 2p | grep -q "^║ X                     Brightledge Tax Planning System *$" ||
    fail "alternate screen $alternate: the title row is not the screen's top left after the shrink"
  resize 100 30
  wait_for whole_at_top_left 5 || { outside_blank; fail "alternate screen $alternate: not whole, or fragments left, after the grow"; }
  resize 80 25
  wait_for_text "Enter User's ID"
  keys Escape
  if [ "$alternate" = on ]; then
    shell_screen_back 99 "a resized screen"
  else
    wait_for "[ -s $work/$session.status ]" 10 || fail "Esc did not end the program"
  fi
done
echo "resize: drawn again at once after a shrink and a grow, nothing left outside 80 x 25"
