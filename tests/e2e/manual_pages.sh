#!/usr/bin/env bash
# The manual pages' sources and the README's tables of the programs and of the environment agree; and
# the check sees a drift of either: a meaning changed, a file or an exit code gone from a row.
set -uo pipefail
: "${BLG_SOURCE:?}"
source "$(dirname "$0")/lib/work.sh"
check="$BLG_SOURCE/tests/e2e/lib/pages_agree.py"
pages=("$BLG_SOURCE"/doc/*.scd)
[ ${#pages[@]} = 4 ] || fail "not four manual pages: ${pages[*]}"
python3 "$check" "$BLG_SOURCE/README.md" "${pages[@]}" > "$work/out" || fail "$(cat "$work/out")"

for drift in \
  's/for the programs started and for `command.com`/for the programs started/' \
  's/`SYS\\UserLock.Lok` (while held), //' \
  's/| 255 |/| 254 |/'; do
  sed "$drift" "$BLG_SOURCE/README.md" > "$work/README.md"
  ! cmp -s "$work/README.md" "$BLG_SOURCE/README.md" || fail "$drift no longer changes the README"
  python3 "$check" "$work/README.md" "${pages[@]}" > "$work/out" && fail "$drift: not seen"
done
echo "manual pages: the README's tables and the pages agree"
