#!/usr/bin/env bash
# Files of the product directory written by someone else: a user register of 1 byte, of 70,000 records
# and of random bytes; a BLG.VER of one 10 MB line and of binary junk. The sign-on program and the
# launcher end in their own ways, change the register only by whole records at the place the search
# gave, and never change BLG.VER or anything outside the product directory.
set -u
source "$(dirname "$0")/lib/hostile.sh"
command -v python3 >/dev/null || { echo "python3 is needed to make random bytes"; exit 77; }
input="$work/input"
register="SYS/USERID.FIL"

# random_bytes <count> <seed>: the same bytes on every run.
random_bytes() { python3 -c "import random,sys; random.seed($2); sys.stdout.buffer.write(random.randbytes($1))"; }

sign_on_site() {
  fresh_site
  stand_in "$site/TAXORBIT.EXE"
  mkdir "$site/SYS" "$site/NEW" "$site/JOE"
  printf 'Brightledge Tax Planning System\r\n 94.\r\n0 \r\n' > "$site/BLG.VER"
}

# sign_on <keys> [expected tail]: a run of the sign-on program that hands over with that tail, or,
# without one, ends with 99; either way no lock is left and nothing outside the product directory or
# outside the register and the in-use markers changes.
sign_on() {
  local outside inside
  outside=$(snapshot "$parent" ./site)
  inside=$(snapshot "$site" "./$register" "./*/INUSE.LOK")
  printf '%b' "$1" > "$input"
  before=$(handovers)
  run_program "$input" "99 $kStandInExit" "$prefix/bin/corvlan"
  if [[ $# -gt 1 ]]; then
    [[ $rc == "$kStandInExit" && "$(handed "$before")" == "$2" ]] || fail "not handed over as '$2' (exit code $rc)"
  else
    [[ $rc == 99 && $(handovers) == "$before" ]] || fail "handed over although it should have ended (exit code $rc)"
  fi
  [[ "$(snapshot "$site" "./$register" "./*/INUSE.LOK")" == "$inside" ]] ||
    fail "the sign-on changed more than the register and the markers:
$(diff <(echo "$inside") <(snapshot "$site" "./$register" "./*/INUSE.LOK"))"
  [[ "$(snapshot "$parent" ./site)" == "$outside" ]] || fail "the sign-on touched the parent"
}

# expect_register <file>: the register is byte for byte that file.
expect_register() {
  cmp "$1" "$site/$register" || fail "the register is not as expected ($(stat -c %s "$site/$register") bytes)"
}

# --- A register of 1 byte holds no record: a refused new user leaves it; an added one is record 1.
sign_on_site
printf 'X' > "$site/$register"
cp "$site/$register" "$work/expected"
sign_on 'new\r\r'
expect_register "$work/expected"
sign_on 'new\ry\rNew User\ry\r' 'NEW      *'
register_record NEW 'NEW USER' 1 > "$work/expected"
expect_register "$work/expected"

# --- 70,000 records: the last one is found and only its active flag changes; a new user is 70,001.
sign_on_site
for ((n = 1; n <= 70000; n++)); do
  printf -v id 'U%07d' "$n"
  register_record "$id" "USER $n" 0
done > "$site/$register"
cp "$site/$register" "$work/expected"
mkdir "$site/U0070000"
sign_on 'u0070000\r' 'U0070000 *'
printf '\x01' | dd of="$work/expected" bs=1 seek=$((69999 * 52 + 50)) conv=notrunc status=none
expect_register "$work/expected"
[[ -f "$site/U0070000/INUSE.LOK" ]] || fail "no marker for the 70,000th user"
rm -r "$site/U0070000"
sign_on 'new\ry\rNew\ry\r' 'NEW      *'
register_record NEW NEW 1 >> "$work/expected"
expect_register "$work/expected"

# --- Random bytes with a known user planted as record 100 (with a name length beyond its field): the
# search finds him, a new user overwrites the trailing piece, the bytes before stay.
sign_on_site
random_bytes 10000 1 > "$site/$register"
{ printf '\x08JOE      \x20\xff'; random_bytes 38 2; printf '\x20\x00\x20'; } |
  dd of="$site/$register" bs=52 seek=99 conv=notrunc status=none
cp "$site/$register" "$work/expected"
sign_on 'joe\r' 'JOE      *'
printf '\x01' | dd of="$work/expected" bs=1 seek=$((99 * 52 + 50)) conv=notrunc status=none
expect_register "$work/expected"
sign_on 'new\ry\rNew\ry\r' 'NEW      *'
{ head -c $((10000 / 52 * 52)) "$work/expected"; register_record NEW NEW 1; } > "$work/expected.new"
expect_register "$work/expected.new"
ls "$site/SYS" | grep -qi lok && fail "a register lock was left behind"

# --- BLG.VER of one 10 MB line, of a 10 MB second line and of binary junk, read by the sign-on
# program and by the launcher: both hand over, and the file stays as it was.
versions=(one-line second-line junk)
make_version() {
  case $1 in
    one-line) head -c 10000000 /dev/zero | tr '\0' 'V' ;;
    second-line) printf 'Brightledge\r\n'; head -c 10000000 /dev/zero | tr '\0' '9'; printf '\r\n0 \r\n' ;;
    junk) random_bytes 65536 3 ;;
  esac
}
for version in "${versions[@]}"; do
  sign_on_site
  make_version "$version" > "$site/BLG.VER"
  register_record JOE JOE > "$site/$register"
  version_sum=$(sha256sum < "$site/BLG.VER")
  sign_on 'joe\r' 'JOE      *'
  [[ $(sha256sum < "$site/BLG.VER") == "$version_sum" ]] || fail "the sign-on changed a $version BLG.VER"

  # The launcher, started as the sign-on program starts it.
  rm "$site/TAXORBIT.EXE"
  cp "$prefix/bin/firstrun" "$site/TAXORBIT.EXE"
  stand_in "$site/BLG.EXE"
  printf 'corvlan\n' > "$site/CORVLAN.EXE"
  printf 'T\r\n' > "$site/TFG.FIL"
  outside=$(snapshot "$parent" ./site)
  inside=$(snapshot "$site" ./TAXORBIT.EXE ./BLG.EXE ./TFG.FIL)
  : > "$input"
  run_program "$input" "0 2 $kStandInExit" ./TAXORBIT.EXE 'JOE      *'
  [[ $rc == "$kStandInExit" && "$(handed 1)" == ' JOE      *' ]] || fail "the launcher did not hand over with a $version BLG.VER"
  [[ ! -e "$site/BLG.EXE" && ! -e "$site/TFG.FIL" ]] || fail "the launcher did not lay the site out"
  [[ "$(snapshot "$site" ./TAXORBIT.EXE ./BLG.EXE ./TFG.FIL)" == "$inside" ]] || fail "the launcher changed other files"
  [[ "$(snapshot "$parent" ./site)" == "$outside" ]] || fail "the launcher touched the parent"
done
# A BLG.VER that is a directory or a named pipe cannot be read as a file: the sign-on program goes on
# without a version, the launcher stops with its file-error report before it changes anything.
for kind in directory pipe; do
  sign_on_site
  rm "$site/BLG.VER"
  if [[ $kind == directory ]]; then mkdir "$site/BLG.VER"; else mkfifo "$site/BLG.VER"; fi
  register_record JOE JOE > "$site/$register"
  sign_on 'joe\r' 'JOE      *'
  rm "$site/TAXORBIT.EXE"
  cp "$prefix/bin/firstrun" "$site/TAXORBIT.EXE"
  stand_in "$site/BLG.EXE"
  outside=$(snapshot "$parent" ./site)
  inside=$(snapshot "$site")
  : > "$input"
  run_program "$input" "0 2 $kStandInExit" ./TAXORBIT.EXE 'JOE      *'
  [[ $rc == 2 ]] && grep -q 'File error .* on BLG.VER' "$work/err" || fail "the launcher read a BLG.VER $kind (exit code $rc)"
  [[ "$(snapshot "$site")" == "$inside" && "$(snapshot "$parent" ./site)" == "$outside" ]] ||
    fail "the launcher changed files before its file-error report"
done

# --- Client data files of junk and of one 10 MB line become taxpayer files that start with the header
# and hold no end marker; with a file named DATA in the way nothing can be written and the client
# files stay as they were.
fresh_site
stand_in "$site/TAXORBIT.EXE"
random_bytes 100000 4 > "$site/JUNK.INT"
head -c 10000000 /dev/zero | tr '\0' 'L' > "$site/LONG.INT"
written_a_while_ago "$site/JUNK.INT" "$site/LONG.INT"
outside=$(snapshot "$parent" ./site)
: > "$input"
run_program "$input" "255 $kStandInExit" "$prefix/bin/taxfeed"
[[ $rc == "$kStandInExit" ]] || fail "taxfeed did not hand over after junk client files"
[[ "$(ls -A "$site")" == $'DATA\nTAXORBIT.EXE' && "$(ls -A "$site/DATA")" == $'JUNK.TXP\nLONG.TXP' ]] ||
  fail "taxfeed left: $(ls -AR "$site")"
printf 'TAXORBIT 94.0\0TAXPAYER=%s\0' "$(head -c 126 /dev/zero | tr '\0' 'L')" > "$work/expected"
cmp "$work/expected" "$site/DATA/LONG.TXP" || fail "the 10 MB line is not one record of its first piece"
[[ "$(head -c 23 "$site/DATA/JUNK.TXP" | tr '\0' '|')" == 'TAXORBIT 94.0|TAXPAYER=' ]] || fail "no header on JUNK.TXP"
[[ "$(snapshot "$parent" ./site)" == "$outside" ]] || fail "taxfeed touched the parent"
rm -r "$site/DATA"
printf 'not a directory\n' > "$site/DATA"
random_bytes 1000 5 > "$site/JUNK.INT"
written_a_while_ago "$site/JUNK.INT"
inside=$(snapshot "$site")
run_program "$input" "255 $kStandInExit" "$prefix/bin/taxfeed"
[[ $rc == "$kStandInExit" && "$(snapshot "$site")" == "$inside" ]] || fail "taxfeed changed files it could not import"

echo "hostile files: ok"
