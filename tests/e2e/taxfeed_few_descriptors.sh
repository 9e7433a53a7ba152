#!/usr/bin/env bash
# The import keeps each batch's sources open until the batch is put in place; with few descriptors
# allowed it finishes the batch early and goes on, so that every client is still imported.
set -u
source "$(dirname "$0")/lib/hostile.sh"

fresh_site
stand_in "$site/TAXORBIT.EXE"
for n in $(seq 1 60); do printf 'NAMECLIENT %s\r\nSSN %s\r\n' "$n" "$n" > "$site/C$n.INT"; done
written_a_while_ago "$site"/*.INT
: > "$work/input"
run_program "$work/input" "$kStandInExit" bash -c 'ulimit -n 24 && exec "$0"' "$prefix/bin/taxfeed"

for n in $(seq 1 60); do
  [[ -f "$site/DATA/C$n.TXP" && ! -e "$site/C$n.INT" ]] || fail "C$n was not imported"
  grep -aq "NAMECLIENT $n" "$site/DATA/C$n.TXP" || fail "C$n.TXP does not hold its client"
done
echo "PASS"
