#!/usr/bin/env bash
# The import converter in a product directory that others change while it runs: a client file
# replaced by a rename or grown while it is converted stays as the other program left it and its
# output is not put in place; client files whose names differ only in case all stay; a temporary
# name planted as a link and a client file that leads outside the product directory write and read
# nothing outside it; the temporary files of an import killed midway go with the next run, whatever
# clients that run imports.
set -u
source "$(dirname "$0")/lib/hostile.sh"
command -v python3 >/dev/null || { echo "python3 is needed to make the large client file"; exit 77; }
: > "$work/input"

# A client file of about 30 MB, long enough to be caught while it is converted, that ends in a zoom
# group of the code W2 1.
big_client() {
  python3 - "$1" <<'MAKE'
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"NAMEBig Client\r\n" + b"".join(b"%03dCvalue %d\r\n" % (n % 400, n) for n in range(1500000)))
    f.write(b"W2 1 Employer\r\n     <4100> wages\r\n")
MAKE
}

# A.INT and three small clients; B1.INT's first zoom group has A.INT's last code, so its FIELD=
# record is there only when A.INT's output is not.
import_site() {
  fresh_site
  stand_in "$site/TAXORBIT.EXE"
  big_client "$site/A.INT"
  for n in 1 2 3; do printf 'NAMEClient %d\r\n' "$n" > "$site/B$n.INT"; done
  printf 'AAAA1\r\nBBBB2\r\nCCCC3\r\nDDDD4\r\nEEEE5\r\nFFFF6\r\nGGGG7\r\nHHHH8\r\nIIII9\r\nW2 1 Acme\r\n     <100> x\r\n' >> "$site/B1.INT"
  written_a_while_ago "$site"/*.INT
}

# start_import: taxfeed in the background ($pid), stopped once it is at work on A.INT.
start_import() {
  (cd "$site" && exec env -i PATH="$prefix/bin:/usr/bin:/bin" TERM=dumb ASAN_OPTIONS=detect_leaks=0 \
    "$prefix/bin/taxfeed" < "$work/input" > "$work/out" 2> "$work/err") &
  pid=$!
  local tries=0
  until [[ -e "$site/DATA/A.\$\$\$" ]]; do
    ((++tries < 5000)) || fail "the import never began on A.INT"
    sleep 0.002
  done
  kill -STOP "$pid"
}

finish_import() {
  kill -CONT "$pid"
  rc=0
  wait "$pid" || rc=$?
  [[ $rc == "$kStandInExit" ]] || fail "taxfeed ended with exit code $rc"
  for n in 1 2 3; do
    [[ -f "$site/DATA/B$n.TXP" && ! -e "$site/B$n.INT" ]] || fail "B$n.INT was not imported beside A.INT"
  done
  [[ ! -e "$site/DATA/A.TXP" ]] || fail "the output of a client file that changed was put in place"
  grep -qaF 'FIELD=W2 1' "$site/DATA/B1.TXP" || fail "B1.TXP took its first zoom code from A.INT's output, which is not there"
  [[ -z "$(ls "$site/DATA" | grep -F '$$$')" ]] || fail "temporary files left: $(ls "$site/DATA")"
}

# --- Replaced by a rename while it is converted.
import_site
start_import
printf 'NAMENew Client\r\n' > "$site/A.new" && mv "$site/A.new" "$site/A.INT"
finish_import
[[ "$(cat "$site/A.INT")" == $'NAMENew Client\r' ]] || fail "the client file put in A.INT's place is gone"

# --- Grown while it is converted.
import_site
cp "$site/A.INT" "$work/grown"
start_import
printf 'NAMELate line\r\n' | tee -a "$work/grown" >> "$site/A.INT"
finish_import
cmp -s "$site/A.INT" "$work/grown" || fail "the grown client file is not as its writer left it"

# --- Names that differ only in case: all kept, none imported, the others imported.
fresh_site
stand_in "$site/TAXORBIT.EXE"
printf 'NAMEJohn Smith\r\n' > "$site/smith.int"
printf 'NAMEJane Smith\r\n' > "$site/SMITH.INT"
printf 'NAMEJones\r\n' > "$site/JONES.INT"
written_a_while_ago "$site"/*.int "$site"/*.INT
run_program "$work/input" "$kStandInExit" "$prefix/bin/taxfeed"
[[ "$(cat "$site/smith.int")" == $'NAMEJohn Smith\r' && "$(cat "$site/SMITH.INT")" == $'NAMEJane Smith\r' ]] ||
  fail "a client file whose name differs only in case changed"
[[ ! -e "$site/DATA/SMITH.TXP" && -f "$site/DATA/JONES.TXP" ]] || fail "DATA holds: $(ls "$site/DATA")"

# --- Links planted in the product directory: nothing outside is written or read into DATA.
fresh_site
stand_in "$site/TAXORBIT.EXE"
printf 'precious\n' > "$parent/outside.txt"
printf 'NAMESecret Client\r\n' > "$parent/secret.int"
mkdir "$site/DATA"
ln -s "$parent/outside.txt" "$site/DATA/C.\$\$\$"
printf 'NAMEClient C\r\n' > "$site/C.INT"
ln -s "$parent/secret.int" "$site/OUT.INT"
written_a_while_ago "$site/C.INT" "$parent/secret.int"
outside=$(snapshot "$parent" ./site)
run_program "$work/input" "$kStandInExit" "$prefix/bin/taxfeed"
[[ "$(snapshot "$parent" ./site)" == "$outside" ]] || fail "a file outside the product directory changed"
[[ -f "$site/DATA/C.TXP" && ! -L "$site/DATA/C.TXP" ]] || fail "DATA/C.TXP is not a file of its own"
printf 'TAXORBIT 94.0\0TAXPAYER=NAMECLIENT C\0' | cmp -s - "$site/DATA/C.TXP" || fail "DATA/C.TXP is not C.INT's"
[[ -L "$site/OUT.INT" && ! -e "$site/DATA/OUT.TXP" ]] || fail "a client file that leads outside was imported"

# --- Killed midway: its temporary file goes with the next run, which imports another client.
import_site
start_import
kill -KILL "$pid"
wait "$pid" 2>/dev/null
[[ -e "$site/DATA/A.\$\$\$" ]] || fail "the killed import left no temporary file to clear"
mv "$site/A.INT" "$work/A.INT"
run_program "$work/input" "$kStandInExit" "$prefix/bin/taxfeed"
[[ "$(ls "$site/DATA")" == $'B1.TXP\nB2.TXP\nB3.TXP' ]] || fail "DATA holds: $(ls "$site/DATA")"
echo "PASS"
