#!/usr/bin/perl
# blank_cells.pl <top> <left> <bottom> <right> < capture: exits 0 when every cell of that rectangle
# (rows and columns from 1) of a `tmux capture-pane -p -e -N` capture is a blank in the default
# colours and attributes; otherwise prints the first cells that are not.
use strict;
use warnings;
use open qw(:std :encoding(UTF-8));
my ($top, $left, $bottom, $right) = @ARGV;
my @failures;
# The SGR state, which tmux carries on from line to line.
my ($fg, $bg, %attributes) = ("", "");
sub sgr {
  my @codes = map { $_ eq "" ? 0 : $_ } split /[;:]/, $_[0], -1;
  @codes = (0) unless @codes;
  while (@codes) {
    my $code = shift @codes;
    if ($code == 0) { ($fg, $bg, %attributes) = ("", "") }
    elsif ($code >= 1 && $code <= 9) { $attributes{$code} = 1 }
    elsif ($code == 22) { delete @attributes{1, 2} }
    elsif ($code >= 23 && $code <= 29) { delete $attributes{$code - 20} }
    elsif ($code == 39) { $fg = "" }
    elsif ($code == 49) { $bg = "" }
    elsif ($code == 38 || $code == 48) {
      my $kind = shift @codes // 5;
      my $value = join ",", splice(@codes, 0, $kind == 2 ? 3 : 1);
      if ($code == 38) { $fg = $value } else { $bg = $value }
    }
    elsif (($code >= 30 && $code <= 37) || ($code >= 90 && $code <= 97)) { $fg = $code }
    elsif (($code >= 40 && $code <= 47) || ($code >= 100 && $code <= 107)) { $bg = $code }
  }
}
sub style { join " ", grep { $_ ne "" } ($fg ne "" ? "fg $fg" : ""), ($bg ne "" ? "bg $bg" : ""), sort keys %attributes }
my $row = 0;
while (my $line = <STDIN>) {
  chomp $line;
  $row++;
  my $column = 0;
  while (length $line) {
    if ($line =~ s/^\e\[([0-9;:]*)m//) {
      sgr($1);
      next;
    }
    $line =~ s/^(.)//s;
    my $character = $1;
    next if $character eq "\x0e" || $character eq "\x0f";
    $column++;
    next unless $row >= $top && $row <= $bottom && $column >= $left && $column <= $right;
    push @failures, "row $row column $column: \"$character\" (" . style() . ")"
      unless $character eq " " && style() eq "";
  }
}
if (@failures) {
  print join("\n", @failures[0 .. ($#failures < 4 ? $#failures : 4)]), "\n";
  exit 1;
}
