#!/usr/bin/env bash
# The sign-on screen through the terminfo entries of vt100, vt220 and xterm in a C locale: no padding
# text such as $<5> reaches the screen, the frames come out in the terminal's line-drawing set (tmux
# marks those cells with SO and SI in its capture), the texts in the normal set, and Esc gives the
# shell its screen back (off the alternate screen where the entry has one).
set -u
source "$(dirname "$0")/lib/wrapper.sh"
command -v perl >/dev/null || { echo "perl is not installed"; exit 77; }
built corvlan signon/corvlan
wrapped_lang=C

# line_drawn: the capture's frame cells are in the line-drawing set, its texts are not.
line_drawn() {
  screen -e | perl -e '
    use strict; use warnings;
    my ($row, $set, @cells) = (0, 0);
    while (my $line = <STDIN>) {
      chomp $line;
      $line =~ s/\e\[[0-9;]*m//g;
      for my $c (split //, $line) {
        if ($c eq "\x0e") { $set = 1 } elsif ($c eq "\x0f") { $set = 0 } else { push @{$cells[$row]}, [$c, $set] }
      }
      $row++;
    }
    my @failures;
    my $expect = sub { my ($r, $col, $text, $drawing) = @_;
      my $got = join "", map { $_->[0] } @{$cells[$r]}[$col .. $col + length($text) - 1];
      my $sets = join "", map { $_->[1] } @{$cells[$r]}[$col .. $col + length($text) - 1];
      push @failures, "row $r column $col: \"$got\" (set $sets), not \"$text\" in the " . ($drawing ? "line-drawing" : "normal") . " set"
        unless $got eq $text && $sets eq ($drawing ? "1" : "0") x length $text; };
    $expect->(0, 0, "l" . "q" x 78 . "k", 1);
    $expect->(24, 0, "m" . "q" x 78 . "j", 1);
    $expect->($_, 0, "x", 1) for 5 .. 21;
    $expect->(1, 24, "Brightledge Tax Planning System", 0);
    $expect->(10, 20, "Enter User\x27s ID", 0);
    print join("\n", @failures), "\n" and exit 1 if @failures;'
}

mkdir -p "$work/site/SYS"
for type in vt100 vt220 xterm; do
  wrapped_term=$type
  run_wrapped "$type" "$work/site" "$corvlan"
  wait_for_text "Enter User's ID"
  sleep 0.3
  ! screen | grep -qF '$<' || fail "$type: padding written as text"
  line_drawn || fail "$type: the frames are not drawn in the line-drawing set"
  keys Escape
  if [ -n "$(infocmp -1 "$type" | grep smcup)" ]; then
    shell_screen_back 99 "$type"
  else
    wait_for "[ -s $work/$type.status ]" 10 || fail "$type: Esc did not end the program"
    [ "$(cat "$work/$type.status")" = 99 ] || fail "$type: status $(cat "$work/$type.status")"
    cmp -s "$work/$type.before" "$work/$type.after" || fail "$type: tty modes not restored"
  fi
  ! screen | grep -qF '$<' || fail "$type: padding written as text at the end"
done
echo "terminal types: no padding text, frames in the line-drawing set, the shell's screen back"
