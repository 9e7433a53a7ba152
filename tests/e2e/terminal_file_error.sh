#!/usr/bin/env bash
# The run time's report of a file error the launcher does not trap stands on a clean screen: on the
# shell's own screen below its line (the program's screen, popup and all, gone with the alternate
# screen), alone on a cleared screen where the terminal has no alternate screen, and on the shell's
# screen too when the launcher was started by the sign-on program.
set -u
source "$(dirname "$0")/lib/site.sh"
source "$(dirname "$0")/lib/wrapper.sh"
command -v perl >/dev/null || { echo "perl is not installed"; exit 77; }
wrapped_path="$work/prefix/bin:/usr/bin:/bin"
wrapped_errors=screen
blank_cells="$(dirname "$0")/lib/blank_cells.pl"

# report_after_questions <session>: the launcher's questions answered N and Y, with a directory where
# TFG.Fil is to be written; waits for the end and leaves the report's row in $report.
report_after_questions() {
  rm -rf "$site"
  lay_out_site
  mkdir "$site/TFG.FIL"
  run_wrapped "$1" "$site" ./TAXORBIT.EXE
  wait_for_text "Do you want to install the Network version of Brightledge (Y/N) ?"
  keys n
  wait_for_text "Are you a Tallyforge user (Y/N) ?"
  keys y
  wait_for "[ -s $work/$1.status ]" 10 || fail "$1: the launcher did not end"
}

report_after_questions questions
report=$(screen | sed -n 2p)
grep -qE '^File error [0-9]+ \(.*\) on TFG\.Fil$' <<<"$report" || fail "no file-error report below the shell's line: '$report'"
shell_screen_back 2 "the file-error report" "$report"
[ -z "$(screen | sed -n '4,25p' | tr -d ' \n')" ] || fail "more than the report below the shell's line"

# Without an alternate screen the report stands alone at the top of a cleared screen.
wrapped_term=vt100
report_after_questions vt100
grep -qE '^File error [0-9]+ \(.*\) on TFG\.Fil$' <<<"$(screen | sed -n 1p)" || fail "vt100: the report is not at the top"
[ "$(screen | sed -n 2p)" = "status 2" ] || fail "vt100: the status is not on the next row"
screen -e -N | perl "$blank_cells" 3 1 25 80 || fail "vt100: the screen was not cleared for the report"
wrapped_term=tmux-256color

# The launcher started by the sign-on program meets a BLG.VER it cannot read.
rm -rf "$site"
lay_out_site
rm "$site/BLG.VER"
mkdir "$site/BLG.VER"
run_wrapped chained "$site" ./CORVLAN.EXE
add_new_user ann Ann
wait_for "[ -s $work/chained.status ]" 10 || fail "the chain did not end"
report=$(screen | sed -n 2p)
grep -qE '^File error [0-9]+ \(.*\) on BLG\.VER$' <<<"$report" || fail "chain: no file-error report below the shell's line: '$report'"
shell_screen_back 2 "the file-error report in the chain" "$report"
echo "file-error report: on the shell's screen, on a cleared screen without an alternate screen, and in the chain"
