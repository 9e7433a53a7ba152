#!/usr/bin/env bash
# Symbolic links planted in the product directory by someone else: the marker file, the user register
# and a user's own directory linked outside, a link for ATTRIB, and client files that cannot be looked
# at (a link in a loop, a link through a file). No program writes through a link, what they point to
# outside stays byte for byte and mode for mode as it was, and the search passes over what it cannot
# look at.
set -u
source "$(dirname "$0")/lib/hostile.sh"
input="$work/input"
outside="$work/outside"

# outside_files: a folder outside the site with a writable and a read-only file, and its snapshot.
outside_files() {
  rm -rf "$outside"
  mkdir -p "$outside"
  printf 'not the program'\''s\r\n' > "$outside/plain"
  printf 'read-only\r\n' > "$outside/locked"
  chmod 444 "$outside/locked"
  before=$(snapshot "$outside")
}
outside_unchanged() {
  [[ "$(snapshot "$outside")" == "$before" ]] ||
    fail "$1 changed a file outside: $(diff <(echo "$before") <(snapshot "$outside"))"
}

# --- The launcher asked for a Tallyforge site, with TFG.Fil a link: the marker cannot be made, and the
# run stops with the file-error report before the layout goes on.
fresh_site
outside_files
cp "$prefix/bin/firstrun" "$site/TAXORBIT.EXE"
stand_in "$site/BLG.EXE"
printf 'Brightledge\r\n94.\r\n0\r\n' > "$site/BLG.VER"
ln -s "$outside/plain" "$site/TFG.Fil"
printf 'ny' > "$input"
run_program "$input" "2" ./TAXORBIT.EXE
grep -q "TFG.Fil" "$work/err" || fail "no file-error report naming TFG.Fil: $(cat "$work/err")"
[[ -L "$site/TFG.Fil" && -f "$site/BLG.EXE" ]] || fail "the launcher went on past the marker"
outside_unchanged "the launcher"

# --- ATTRIB on a link to a read-only file outside changes nothing there.
ln -s "$outside/locked" "$site/LINKED.EXE"
: > "$input"
run_program "$input" "0 1" "$prefix/bin/command.com" /c "Attrib -R Linked.exe > Nul"
outside_unchanged "ATTRIB -R"

# --- The sign-on program with the register a link: it ends with 99 and the file outside stays.
fresh_site
outside_files
stand_in "$site/TAXORBIT.EXE"
mkdir "$site/SYS"
register_record OLD01 'KNOWN USER' 0 > "$outside/plain"
before=$(snapshot "$outside")
ln -s "$outside/plain" "$site/SYS/UserID.Fil"
printf 'old01\r' > "$input"
run_program "$input" "99" "$prefix/bin/corvlan"
outside_unchanged "the sign-on with a linked register"

# --- A new user whose own directory is a link outside: signed on, but no marker made in there.
rm "$site/SYS/UserID.Fil"
ln -s "$outside" "$site/NEW"
printf 'new\ry\rNew User\ry\r' > "$input"
run_program "$input" "$kStandInExit" "$prefix/bin/corvlan"
[[ "$(handed 0)" == "NEW      *" ]] || fail "the new user was not handed over: $(handed 0)"
outside_unchanged "the sign-on with a linked user directory"

# --- Client files that cannot be looked at are passed over; the others are imported.
fresh_site
stand_in "$site/TAXORBIT.EXE"
printf 'NAMEFIRST\r\n' > "$site/A.INT"
printf 'NAMESECOND\r\n' > "$site/Z.INT"
written_a_while_ago "$site/A.INT" "$site/Z.INT"
ln -s LOOP.INT "$site/LOOP.INT"
ln -s A.INT/inside "$site/M.INT"
: > "$input"
run_program "$input" "$kStandInExit" "$prefix/bin/taxfeed"
for name in A Z; do
  [[ -f "$site/DATA/$name.TXP" && ! -e "$site/$name.INT" ]] || fail "$name.INT was not imported: $(ls "$site" "$site/DATA")"
done
[[ -L "$site/LOOP.INT" && -L "$site/M.INT" ]] || fail "a link that cannot be looked at was touched"
echo "links: nothing written through one, nothing outside changed, unreadable entries passed over"
