#!/usr/bin/env bash
# The programs started with standard input, output or error closed: each ends in its own way instead
# of waiting forever, and nothing the program opens takes the closed descriptor's place (the screen
# or a report would otherwise be written into the user register or a taxpayer file).
set -u
source "$(dirname "$0")/lib/hostile.sh"
register="SYS/USERID.FIL"

# closing <descriptor> <command...>: runs the command with that descriptor closed.
closing() {
  local fd=$1
  shift
  case $fd in
    0) "$@" <&- ;;
    1) "$@" >&- ;;
    2) "$@" 2>&- ;;
  esac
}
# run_closed <descriptor> <input-file> <allowed exit codes> <program> [argument...]: the program in
# the product directory, input from the file and output to files but for the closed descriptor,
# bounded in time. Leaves the exit code in $rc.
run_closed() {
  local fd=$1 input=$2 allowed=$3
  shift 3
  rc=0
  (cd "$site" && exec < "$input" > "$work/out" 2> "$work/err" &&
    closing "$fd" env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work" TERM=xterm DONTCLRKEYBUF=1 \
      timeout -k 5 20 "$@") || rc=$?
  [[ $rc != 124 && $rc != 137 ]] || fail "$(basename "$1") with descriptor $fd closed hung"
  [[ " $allowed " == *" $rc "* ]] || fail "$(basename "$1") with descriptor $fd closed ended with $rc (allowed: $allowed)"
}

sign_on_site() {
  fresh_site
  stand_in "$site/TAXORBIT.EXE"
  mkdir "$site/SYS" "$site/JOE"
  register_record JOE JOE 0 > "$site/$register"
  printf 'joe\r' > "$work/input"
}
# The register after JOE signed on: only the active flag changed.
register_record JOE JOE > "$work/signed-on"

# Standard input closed: no key can come, so the sign-on ends with 99 and the launcher gives its
# questions up with 0, nothing laid out.
sign_on_site
run_closed 0 "$work/input" 99 "$prefix/bin/corvlan"
[[ $(handovers) == 0 ]] || fail "corvlan handed over without input"
fresh_site
cp "$prefix/bin/firstrun" "$site/TAXORBIT.EXE"
stand_in "$site/BLG.EXE"
printf 'Brightledge Tax Planning System\r\n 94.\r\n0 \r\n' > "$site/BLG.VER"
: > "$work/input"
run_closed 0 "$work/input" 0 ./TAXORBIT.EXE
[[ -f "$site/BLG.EXE" && $(handovers) == 0 ]] || fail "the launcher laid the site out without answers"

# Standard output or error closed: the sign-on goes on to the main program, and the register holds
# exactly the signed-on record.
for fd in 1 2; do
  sign_on_site
  run_closed "$fd" "$work/input" "$kStandInExit" "$prefix/bin/corvlan"
  [[ "$(handed 0)" == "JOE      *" ]] || fail "corvlan with descriptor $fd closed handed over '$(handed 0)'"
  cmp -s "$work/signed-on" "$site/$register" || fail "corvlan with descriptor $fd closed damaged the register"
done

# The import converter with each closed: its taxpayer file holds the client and nothing else.
for fd in 0 1 2; do
  fresh_site
  stand_in "$site/TAXORBIT.EXE"
  printf 'NAMEJohn Q. Smith\r\nEOF OF DATA\r\n' > "$site/SMITHJ.INT"
  written_a_while_ago "$site/SMITHJ.INT"
  : > "$work/input"
  run_closed "$fd" "$work/input" "$kStandInExit" "$prefix/bin/taxfeed"
  printf 'TAXORBIT 94.0\0TAXPAYER=NAMEJOHN Q. SMITH\0END OF FILE' > "$work/expected"
  cmp -s "$work/expected" "$site/DATA/SMITHJ.TXP" || fail "taxfeed with descriptor $fd closed wrote a different taxpayer file"
done
echo "closed descriptors: every program ended in its own way, no file took a closed descriptor's place"
