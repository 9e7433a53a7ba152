#!/usr/bin/env bash
# Names that a shell or a careless path join would act on: client data files, users' directories, the
# command line and the product directory itself named with blanks, quotes, shell operators and
# substitutions (each planting a `touch PWNED`), a leading '-', dots and bytes that are not UTF-8.
# Every name stays only a name: nothing is run, nothing outside the product directory is touched,
# and every file not meant to change is as it was.
set -u
source "$(dirname "$0")/lib/hostile.sh"

# The product directory's own name is hostile too: the programs run command.com inside it.
site_name=$'site $(touch PWNED) `touch PWNED`;a&b|c \'q\' "d" -x \xff'
input="$work/input"

# --- The import converter: every hostile client file is converted under its own name.
fresh_site "$site_name"
stand_in "$site/TAXORBIT.EXE"
names=("${hostile_names[@]}" '' '.' ' ' 'a.' 'my.intake' "$(head -c 251 /dev/zero | tr '\0' 'n')")
for i in "${!names[@]}"; do
  printf 'NAMECLIENT %d\r\nEOF OF DATA\r\n' "$i" > "$site/${names[$i]}.INT"
  written_a_while_ago "$site/${names[$i]}.INT"
done
# A directory named like a client file is passed over, and what it holds stays.
mkdir "$site/\$(touch PWNED).int"
printf 'inside\n' > "$site/\$(touch PWNED).int/keep"
for name in "${hostile_names[@]}"; do mkdir -p "$site/$name.dir" && printf 'x' > "$site/$name.dir/f$name"; done
outside=$(snapshot "$parent" "./$(basename "$site")")
inside=$(snapshot "$site" './*.INT')
: > "$input"
arguments=('$(touch PWNED)' '`touch PWNED`' 'a;b|c&d' "it's" '"q"' '-rf' '..' $'\xff')
run_program "$input" "255 $kStandInExit" "$prefix/bin/taxfeed" "${arguments[@]}"
[[ $rc == "$kStandInExit" && $(handovers) == 1 ]] || fail "taxfeed did not hand over once"
# The main program's command tail is the arguments joined by single blanks.
[[ "$(handed 0)" == "${arguments[*]}" ]] || fail "taxfeed handed on: $(handed 0 | od -c)"
[[ "$(snapshot "$parent" "./$(basename "$site")")" == "$outside" ]] || fail "taxfeed touched the parent"
[[ "$(snapshot "$site" './*.INT' ./DATA)" == "$inside" ]] || fail "taxfeed changed the product directory: 
$(diff <(echo "$inside") <(snapshot "$site" './*.INT' ./DATA))"
for i in "${!names[@]}"; do
  name=${names[$i]}
  [[ ! -e "$site/$name.INT" ]] || fail "client file '$name.INT' was not taken in"
  upper=${name^^}
  printf 'TAXORBIT 94.0\0TAXPAYER=NAMECLIENT %d\0END OF FILE' "$i" > "$work/expected"
  cmp -s "$work/expected" "$site/DATA/$upper.TXP" || fail "DATA/$upper.TXP is not the conversion of '$name.INT'"
done
[[ $(ls -A "$site/DATA" | wc -l) == "${#names[@]}" ]] || fail "DATA holds more than the taxpayer files: $(ls -A "$site/DATA")"

# --- The sign-on program: hostile users' directories sit beside the real ones and are never touched;
# a new user at a site without SYS, then a known user with a directory of its own.
fresh_site "$site_name"
stand_in "$site/TAXORBIT.EXE"
for name in "${hostile_names[@]}" 'JOE ' 'JOE;touch PWNED' ' JOE' '..JOE' 'JOE\..\..'; do
  mkdir -p "$site/$name" && printf 'keep\n' > "$site/$name/INUSE.LOK"
done
mkdir "$site/JOE"
outside=$(snapshot "$parent" "./$(basename "$site")")
inside=$(snapshot "$site")
printf 'ann\ry\rAnn $(touch PWNED)\ry\r' > "$input"
run_program "$input" "99 $kStandInExit" "$prefix/bin/corvlan"
[[ $rc == "$kStandInExit" && "$(handed 0)" == "ANN      *" ]] || fail "the new user was not handed over: rc $rc, $(handed 0)"
# Names take blanks, commas, dots, letters and digits only.
register_record ANN 'ANN TOUCH PWNED' > "$work/expected"
cmp -s "$work/expected" "$site/SYS/USERID.FIL" || fail "the register is not the one new record: $(od -c "$site/SYS/USERID.FIL")"
[[ "$(snapshot "$site" ./SYS)" == "$inside" ]] || fail "the new user's sign-on changed other files"
[[ "$(ls -A "$site/SYS")" == USERID.FIL ]] || fail "SYS holds more than the register: $(ls -A "$site/SYS")"

# JOE is known, with his active flag cleared; his sign-on sets it and makes his marker.
register_record JOE JOE 0 >> "$site/SYS/USERID.FIL"
cp "$site/SYS/USERID.FIL" "$work/register"
inside=$(snapshot "$site" ./SYS)
printf 'joe\r' > "$input"
run_program "$input" "99 $kStandInExit" "$prefix/bin/corvlan" '/M $(touch PWNED)'
[[ $rc == "$kStandInExit" && "$(handed 1)" == "JOE      /M *" ]] || fail "JOE was not handed over: $(handed 1)"
printf '\x01' | dd of="$work/register" bs=1 seek=102 conv=notrunc status=none
cmp -s "$work/register" "$site/SYS/USERID.FIL" || fail "the register changed other than JOE's active flag"
[[ -f "$site/JOE/INUSE.LOK" && ! -s "$site/JOE/INUSE.LOK" ]] || fail "JOE has no empty marker"
[[ "$(snapshot "$site" ./SYS ./JOE/INUSE.LOK)" == "$inside" ]] || fail "JOE's sign-on changed other files"
[[ "$(snapshot "$parent" "./$(basename "$site")")" == "$outside" ]] || fail "corvlan touched the parent"

# --- The launcher, handed a hostile command line by hand, beside hostile program-like files.
fresh_site "$site_name"
stand_in "$site/BLG.EXE"
cp "$prefix/bin/firstrun" "$site/TAXORBIT.EXE"
printf 'corvlan\n' > "$site/CORVLAN.EXE"
printf 'Brightledge\r\n 94.\r\n0 \r\n' > "$site/BLG.VER"
for name in "${hostile_names[@]}"; do printf 'x' > "$site/$name.EXE"; printf 'y' > "$site/BLG.EXE $name"; done
# The launcher's commands send their output to NUL: files named like the device stay as they are.
for name in NUL nul.txt Nul.Exe; do printf 'not the device\n' > "$site/$name"; done
outside=$(snapshot "$parent" "./$(basename "$site")")
inside=$(snapshot "$site" ./TAXORBIT.EXE ./BLG.EXE)
: > "$input"
tail=('$(touch' 'PWNED)' '*' '`touch PWNED`;a&b|c' "'q'" '-rf' '..\..' $'\xfe')
run_program "$input" "0 2 $kStandInExit" ./TAXORBIT.EXE "${tail[@]}"
[[ $rc == "$kStandInExit" ]] || fail "the launcher did not hand over"
# The tail as the launcher got it, its leading blank included.
[[ "$(handed 0)" == " ${tail[*]}" ]] || fail "the launcher handed on: $(handed 0 | od -c)"
[[ ! -e "$site/BLG.EXE" && -x "$site/TAXORBIT.EXE" ]] || fail "BLG.EXE was not put in place"
stand_in "$work/main-program"
cmp -s "$work/main-program" "$site/TAXORBIT.EXE" || fail "TAXORBIT.EXE is not the main program"
# "*" second: the network version keeps the sign-on program.
[[ "$(snapshot "$site" ./TAXORBIT.EXE ./BLG.EXE)" == "$inside" ]] || fail "the launcher changed other files:
$(diff <(echo "$inside") <(snapshot "$site" ./TAXORBIT.EXE ./BLG.EXE))"
[[ "$(snapshot "$parent" "./$(basename "$site")")" == "$outside" ]] || fail "the launcher touched the parent"
echo "hostile names: ok"
