#!/usr/bin/env bash
# Input from outside: command tails of 127 characters and of tabs only for each program, and 10,000
# random bytes typed at the sign-on program's ID prompt. Each run ends in one of the program's own
# ways and changes only what it is meant to.
set -u
source "$(dirname "$0")/lib/hostile.sh"
command -v python3 >/dev/null || { echo "python3 is needed to check the register"; exit 77; }
input="$work/input"
register="SYS/USERID.FIL"

# fill <count>: that many characters, none of them a blank or a slash.
fill() { head -c "$1" /dev/zero | tr '\0' 'x'; }

# --- The sign-on program: the switch counts in a tail of up to 80 characters (with its leading blank),
# a longer tail and a tail of tabs count as no command line at all.
fresh_site
stand_in "$site/TAXORBIT.EXE"
mkdir "$site/SYS"
register_record JOE JOE > "$site/$register"
printf 'joe\r' > "$input"
cp "$site/$register" "$work/register"
outside=$(snapshot "$parent" ./site)
inside=$(snapshot "$site")
n=0
for tail in "/M$(fill 77)" "/M$(fill 78)" "/M$(fill 124)" $'\t\t\t\t' $'\t'; do
  case ${#tail} in 79) expected="JOE      /M *" ;; *) expected="JOE      *" ;; esac
  run_program "$input" "99 $kStandInExit" "$prefix/bin/corvlan" "$tail"
  [[ $rc == "$kStandInExit" && "$(handed $n)" == "$expected" ]] ||
    fail "corvlan with a tail of ${#tail} + 1 characters handed over '$(handed $n)', not '$expected'"
  n=$((n + 1))
done
# JOE has no directory, so no marker; his record is written back as it was.
[[ "$(snapshot "$site")" == "$inside" ]] || fail "corvlan changed the product directory"
[[ "$(snapshot "$parent" ./site)" == "$outside" ]] || fail "corvlan touched the parent"

# --- The launcher: a tail of 127 characters is read for its options and handed on whole; a tail of
# tabs only is a command line (no question is asked) that holds no option.
launcher_site() {
  fresh_site
  cp "$prefix/bin/firstrun" "$site/TAXORBIT.EXE"
  stand_in "$site/BLG.EXE"
  printf 'corvlan\n' > "$site/CORVLAN.EXE"
  printf 'T\r\n' > "$site/TFG.FIL"
  printf 'Brightledge Tax Planning System\r\n 94.\r\n0 \r\n' > "$site/BLG.VER"
  printf 'keep\n' > "$site/OTHER.EXE"
}
launcher_run() {
  local outside inside
  outside=$(snapshot "$parent" ./site)
  inside=$(snapshot "$site" ./TAXORBIT.EXE ./BLG.EXE ./TFG.FIL ./CORVLAN.EXE)
  : > "$input"
  run_program "$input" "0 2 $kStandInExit" ./TAXORBIT.EXE "$1"
  [[ $rc == "$kStandInExit" && "$(handed 0)" == " $1" ]] ||
    fail "the launcher with a tail of ${#1} + 1 characters ended with $rc, handing over '$(handed 0 2>/dev/null)'"
  [[ ! -e "$site/BLG.EXE" && ! -e "$site/TFG.FIL" && -x "$site/TAXORBIT.EXE" ]] || fail "the site was not laid out"
  [[ "$(snapshot "$site" ./TAXORBIT.EXE ./BLG.EXE ./TFG.FIL ./CORVLAN.EXE)" == "$inside" ]] ||
    fail "the launcher changed other files"
  [[ "$(snapshot "$parent" ./site)" == "$outside" ]] || fail "the launcher touched the parent"
}
launcher_site
launcher_run "JOE /M * $(fill 116)"
[[ -e "$site/CORVLAN.EXE" ]] || fail "the network version lost the sign-on program"
launcher_site
launcher_run $'\t\t\t\t'
[[ ! -e "$site/CORVLAN.EXE" ]] || fail "the single-user version kept the sign-on program"

# Random bytes at the launcher's two questions (no Esc, so that no key sequence swallows a letter):
# every key but Y and N is ignored, the answers lay the site out, and the main program gets no tail.
launcher_site
rm "$site/TFG.FIL"
outside=$(snapshot "$parent" ./site)
inside=$(snapshot "$site" ./TAXORBIT.EXE ./BLG.EXE ./TFG.FIL ./CORVLAN.EXE)
python3 -c "import random,sys; random.seed(9); sys.stdout.buffer.write(random.randbytes(10000).replace(b'\x1b', b''))" > "$input"
run_program "$input" "0 2 $kStandInExit" ./TAXORBIT.EXE
[[ $rc == "$kStandInExit" && ! -s "$work/handed/0" ]] || fail "the launcher did not hand over after its questions"
answers=$(tr -cd 'yYnN' < "$input" | head -c 2 | tr 'yn' 'YN')
case $answers in
  Y?) [[ -e "$site/CORVLAN.EXE" ]] ;;
  *) [[ ! -e "$site/CORVLAN.EXE" ]] ;;
esac || fail "the network answer ${answers:0:1} was not followed"
case $answers in
  ?Y) [[ "$(cat "$site/TFG.FIL")" == $'T\r' ]] ;;
  *) [[ ! -e "$site/TFG.FIL" ]] ;;
esac || fail "the Tallyforge answer ${answers:1:1} was not followed"
[[ "$(snapshot "$site" ./TAXORBIT.EXE ./BLG.EXE ./TFG.FIL ./CORVLAN.EXE)" == "$inside" ]] || fail "the launcher changed other files"
[[ "$(snapshot "$parent" ./site)" == "$outside" ]] || fail "the launcher touched the parent"

# --- The import converter hands its arguments on joined by single blanks; tabs are no arguments.
fresh_site
stand_in "$site/TAXORBIT.EXE"
: > "$input"
words=()
for i in $(seq 1 21); do words+=("w$(printf '%03d' "$i")x"); done  # 21 x 6 characters, 126 with blanks
run_program "$input" "255 $kStandInExit" "$prefix/bin/taxfeed" "${words[@]}"
[[ $rc == "$kStandInExit" && "$(handed 0)" == "${words[*]}" ]] || fail "taxfeed handed on '$(handed 0)'"
run_program "$input" "255 $kStandInExit" "$prefix/bin/taxfeed" "$(fill 126)"
[[ $rc == "$kStandInExit" && "$(handed 1)" == "$(fill 126)" ]] || fail "taxfeed handed on '$(handed 1)'"
run_program "$input" "255 $kStandInExit" "$prefix/bin/taxfeed" $'\t\t\t' $'\t'
[[ $rc == "$kStandInExit" && ! -s "$work/handed/2" ]] || fail "taxfeed handed on '$(handed 2)' for tabs"
[[ "$(ls -A "$site")" == TAXORBIT.EXE ]] || fail "taxfeed left files: $(ls -A "$site")"

# --- 10,000 random bytes at the ID prompt, for several seeds, also with every Esc taken out so that
# the dialogue goes deeper. The known users have one-character IDs, some with their own directories
# and one already marked as active. A run ends with 99, or signs a user on: a known one (only that
# record's active flag may change) or one new whole record appended.
fresh_site
stand_in "$site/TAXORBIT.EXE"
mkdir "$site/SYS" "$site/A" "$site/B" "$site/7"
: > "$site/B/INUSE.LOK"
for id in {A..Z} {0..9}; do register_record "$id" "USER $id" 0; done > "$site/$register"
for seed in 1 2 3 4 5 6 7 8; do
  strip=$([[ $seed -gt 4 ]] && echo 1 || echo 0)
  python3 -c "import random,sys; random.seed($seed); b=random.randbytes(10000)
sys.stdout.buffer.write(b.replace(b'\x1b', b'') if $strip else b)" > "$input"
  cp "$site/$register" "$work/register"
  outside=$(snapshot "$parent" ./site)
  inside=$(snapshot "$site" "./$register" "./*/INUSE.LOK")
  markers=$(find "$site" -name INUSE.LOK | sort)
  before=$(handovers)
  run_program "$input" "99 $kStandInExit" "$prefix/bin/corvlan"
  tail=""
  if [[ $rc == "$kStandInExit" ]]; then tail=$(handed "$before"); fi
  [[ $rc == 99 || $(handovers) == $((before + 1)) ]] || fail "seed $seed: ended with $rc without handing over"
  python3 - "$work/register" "$site/$register" "$tail" <<'CHECK' || fail "seed $seed: register damaged"
import re, sys
old, new, tail = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read(), sys.argv[3]
record = re.compile(rb"\x08[A-Z0-9][A-Z0-9 ]{7} \x1e[ ,.0-9A-Z]{30} {8} \x01 ", re.S)
if not tail:
    assert new == old, "changed without a sign-on"
    sys.exit(0)
assert re.fullmatch(r"[A-Z0-9][A-Z0-9 ]{7} \*", tail), "tail %r" % tail
uid = tail[:8].encode()
if len(new) == len(old):
    n = old.find(b"\x08" + uid + b" ")
    assert n >= 0 and n % 52 == 0, "%r signed on but not known" % uid
    assert new == old[:n + 50] + b"\x01" + old[n + 51:], "more than the active flag changed"
else:
    assert len(new) == len(old) + 52 and new[:len(old)] == old, "not one record appended"
    assert record.fullmatch(new[-52:]) and uid == new[-51:-43], "new record %r" % new[-52:]
    assert old.find(b"\x08" + uid + b" ") < 0, "a known user added again"
CHECK
  ls "$site/SYS" | grep -qi lok && fail "seed $seed: a register lock was left behind"
  [[ "$(snapshot "$site" "./$register" "./*/INUSE.LOK")" == "$inside" ]] || fail "seed $seed: other files changed"
  [[ "$(snapshot "$parent" ./site)" == "$outside" ]] || fail "seed $seed: the parent was touched"
  # A marker appears only for the user signed on, in that user's existing directory.
  id=${tail:0:8}
  id=${id%% *}
  expected_markers=$( (printf '%s\n' "$markers"; [[ -n $id && -d "$site/$id" ]] && echo "$site/$id/INUSE.LOK") | sort -u)
  [[ "$(find "$site" -name INUSE.LOK | sort)" == "$expected_markers" ]] || fail "seed $seed: markers changed"
  echo "seed $seed: exit code $rc${tail:+, signed on '$tail'}"
done
echo "hostile input: ok"
