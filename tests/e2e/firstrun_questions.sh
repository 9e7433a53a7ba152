#!/usr/bin/env bash
# The launcher's two install questions in a real terminal (tmux, 80 x 25), in colour and in monochrome
# (NO_COLOR): every cell of the screen checked for its character and its colours while each question
# waits, then the answers laid out in the product directory and the main program started.
set -u
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/stand_in.sh"
command -v perl >/dev/null || { echo "perl is not installed"; exit 77; }
built firstrun setup/firstrun
built command_com tools/command/command.com
stand_in "$work/main"

# check_screen <monochrome 0|1> <question 1|2>: compares every cell of the pane (character and style)
# with the screen the question should show, and the cursor with its answer cell.
check_screen() {
  screen -e -N > "$work/capture"
  perl -CSD -e '
    use strict; use warnings;
    my ($monochrome, $question, $file) = @ARGV;
    my @palette = map { hex } $monochrome
      ? qw(07 70 07 0F 0F 07 0F 0F 07 0F 07 0F 70 70 70 00)
      : qw(17 30 20 1F 70 14 1E 4A 70 71 17 1E 1F 71 71 00);
    # The screen as the launcher draws it: characters and attribute bytes.
    my (@char, @attr);
    for my $r (0..24) { for my $c (0..79) { $char[$r][$c] = " "; $attr[$r][$c] = $palette[10]; } }
    my $put = sub { my ($r, $c, $text, $a) = @_;
      for my $ch (split //, $text) { $char[$r][$c] = $ch; $attr[$r][$c] = $a; $c++; } };
    $put->(0, 0, "Brightledge Tax Planning System", $palette[3]);
    $put->(0, 32, "4.207", $palette[3]);
    $put->(10, 3, "\x{2554}" . ("\x{2550}" x 70) . "\x{2557}", $palette[2]);
    $put->($_, 3, "\x{2551}" . (" " x 70) . "\x{2551}", $palette[2]) for 11..13;
    $put->(14, 3, "\x{255A}" . ("\x{2550}" x 70) . "\x{255D}", $palette[2]);
    my ($text, $column, $answer) = $question == 1
      ? ("Do you want to install the Network version of Brightledge (Y/N) ?", 6, 72)
      : ("Are you a Tallyforge user (Y/N) ?", 21, 59);
    $put->(12, $column, $text, $palette[3]);
    $put->(12, $answer, " ", $palette[1]);
    $attr[$_][75] = 0x07 for 11..15;     # the shadow keeps the characters beneath it
    $attr[15][$_] = 0x07 for 5..75;

    # An attribute byte as the terminal shows it: DOS colours with red and blue swapped, or the
    # monochrome adapter (bright, reverse, underline) in the default colours.
    my $swap = sub { my $n = shift; (($n & 1) << 2) | ($n & 2) | (($n & 4) >> 2) | ($n & 8) };
    my $style = sub { my $a = shift;
      return sprintf("%d/%d", $swap->($a & 15), $swap->(($a >> 4) & 7)) unless $monochrome;
      my ($f, $b) = ($a & 7, ($a >> 4) & 7);
      my $s = "d/d";
      $s .= "+bold" if $a & 8;
      $s .= "+reverse" if $f == 0 && $b == 7;
      $s .= "+underline" if $f == 1 && $b != 7;
      return $s; };

    # The capture: text with SGR sequences; the state runs on from line to line.
    my ($fg, $bg, $bold, $reverse, $underline) = ("d", "d", 0, 0, 0);
    my $sgr = sub { my @p = split /;/, (length $_[0] ? $_[0] : "0");
      while (@p) { my $p = shift @p;
        if ($p == 0) { ($fg, $bg, $bold, $reverse, $underline) = ("d", "d", 0, 0, 0) }
        elsif ($p == 1) { $bold = 1 } elsif ($p == 22) { $bold = 0 }
        elsif ($p == 4) { $underline = 1 } elsif ($p == 24) { $underline = 0 }
        elsif ($p == 7) { $reverse = 1 } elsif ($p == 27) { $reverse = 0 }
        elsif ($p >= 30 && $p <= 37) { $fg = $p - 30 } elsif ($p == 39) { $fg = "d" }
        elsif ($p >= 90 && $p <= 97) { $fg = $p - 82 }
        elsif ($p >= 40 && $p <= 47) { $bg = $p - 40 } elsif ($p == 49) { $bg = "d" }
        elsif ($p >= 100 && $p <= 107) { $bg = $p - 92 }
        elsif ($p == 38 || $p == 48) { shift @p; my $n = shift @p; if ($p == 38) { $fg = $n } else { $bg = $n } } } };
    open my $in, "<", $file or die "$file: $!";
    my @lines = <$in>;
    my $failures = 0;
    for my $r (0..24) {
      my $line = $lines[$r] // ""; chomp $line;
      my $c = 0;
      while (length $line) {
        if ($line =~ s/^\e\[([0-9;]*)m//) { $sgr->($1); next; }
        $line =~ s/^(.)//s;
        my $seen = "$fg/$bg" . ($bold ? "+bold" : "") . ($reverse ? "+reverse" : "") . ($underline ? "+underline" : "");
        if ($c < 80) {
          my $want = $style->($attr[$r][$c]);
          if ($1 ne $char[$r][$c] || $seen ne $want) {
            printf "row %d column %d: \"%s\" %s, expected \"%s\" %s\n", $r, $c, $1, $seen, $char[$r][$c], $want
              if $failures++ < 20;
          }
        }
        $c++;
      }
      if ($c != 80) { print "row $r has $c cells\n"; $failures++; }
    }
    exit($failures ? 1 : 0);
  ' "$1" "$2" "$work/capture" || fail "screen of question $2 (monochrome $1) differs"
  local cursor expected
  cursor=$(tmux -L "$server" display -p -t "$session" '#{cursor_x},#{cursor_y},#{cursor_flag}')
  expected=$([ "$2" = 1 ] && echo "72,12,1" || echo "59,12,1")
  [ "$cursor" = "$expected" ] || fail "cursor at $cursor, expected $expected (column,row,shown)"
}

# run <name> <monochrome 0|1> <first answer> <second answer>
run() {
  local site="$work/$1" environment="TERM=tmux-256color"
  session="launcher-$1"  # a session per run: the server stays up between runs
  [ "$2" = 1 ] && environment="$environment NO_COLOR=1"
  mkdir "$site"
  cp "$firstrun" "$site/TAXORBIT.EXE"
  cp "$work/main" "$site/BLG.EXE"
  echo "the sign-on program" > "$site/CORVLAN.EXE"
  printf 'Brightledge Tax Planning System\r\n4.21\r\n07\r\n' > "$site/BLG.VER"
  tmux -L "$server" -u -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
    "env -i PATH=/usr/bin:/bin LANG=C.UTF-8 $environment COMSPEC=$command_com \
     sh -c 'cd $site && ./TAXORBIT.EXE; echo \$? > $work/$1.exit; sleep 60'"
  wait_for "shows 'Network version'" || fail "$1: no first question"
  check_screen "$2" 1
  keys Enter Escape F1 5 x
  keys "$3"
  wait_for "shows 'Tallyforge user'" || fail "$1: no second question"
  check_screen "$2" 2
  local before
  before=$(handovers)
  keys "$4"
  wait_for "[ -s $work/$1.exit ]" || fail "$1: the launcher did not end"
  [ "$(cat "$work/$1.exit")" = "$kStandInExit" ] || fail "$1: exit code $(cat "$work/$1.exit")"
  [ "$(handovers)" = $((before + 1)) ] || fail "$1: the main program was not started"
  [ ! -e "$site/BLG.EXE" ] && cmp -s "$work/main" "$site/TAXORBIT.EXE" || fail "$1: BLG.EXE not renamed"
}

run colour 0 y N
[ -f "$work/colour/CORVLAN.EXE" ] || fail "colour: the sign-on program was deleted"
[ ! -e "$work/colour/TFG.FIL" ] || fail "colour: TFG.Fil written"

run monochrome 1 n Y
[ ! -e "$work/monochrome/CORVLAN.EXE" ] || fail "monochrome: the sign-on program kept"
[ "$(od -An -c "$work/monochrome/TFG.FIL" | tr -d ' ')" = 'T\r\n' ] || fail "monochrome: TFG.Fil is not T CR LF"
echo "PASS"
