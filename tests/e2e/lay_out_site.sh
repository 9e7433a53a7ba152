#!/usr/bin/env bash
# lay-out-site takes its options before, between or after the two folders, and refuses an unknown one
# with its usage, laying out nothing. Its installed copy takes the site folder alone and lays out the
# programs installed beside it.
set -uo pipefail
: "${BLG_SOURCE:?}"
source "$(dirname "$0")/lib/work.sh"
install_build
lay_out="$BLG_SOURCE/tools/site/lay-out-site"
bin="$prefix/bin"

"$lay_out" --samples "$bin" "$work/first" >/dev/null || fail "--samples first refused"
"$lay_out" "$bin" --samples "$work/between" >/dev/null || fail "--samples between refused"
"$lay_out" "$bin" "$work/last" --samples >/dev/null || fail "--samples last refused"
"$lay_out" "$bin" "$work/plain" >/dev/null || fail "no options refused"
for site in first between last; do
  [[ -f "$work/$site/SMITHJ.INT" && -f "$work/$site/TAXORBIT.EXE" ]] || fail "$site: samples or programs missing"
done
[[ -f "$work/plain/TAXORBIT.EXE" && ! -e "$work/plain/SMITHJ.INT" ]] || fail "plain: wrong contents"

for wrong in "--sample" "-s" "--samples --fresh"; do
  # shellcheck disable=SC2086
  "$lay_out" "$bin" "$work/wrong" $wrong > "$work/out" 2>&1
  rc=$?
  [[ $rc == 2 ]] || fail "$wrong: exit code $rc, not 2"
  grep -q "unknown option" "$work/out" && grep -q "^usage:" "$work/out" || fail "$wrong: no usage: $(cat "$work/out")"
  [[ ! -e "$work/wrong" ]] || fail "$wrong: a site was laid out all the same"
done
"$lay_out" "$bin" > "$work/out" 2>&1 && fail "one folder accepted"
grep -q "^usage:" "$work/out" || fail "one folder: no usage"

installed="$work/prefix/sbin/brightledge-lay-out-site"
"$installed" "$work/installed" --samples >/dev/null || fail "the installed command refused a site folder"
cmp -s "$bin/corvlan" "$work/installed/CORVLAN.EXE" && [[ -f "$work/installed/SMITHJ.INT" ]] ||
  fail "the installed command did not lay out the installed programs and samples"
"$installed" "$bin" "$work/two" > "$work/out" 2>&1
[[ $? == 2 && ! -e "$work/two" ]] || fail "the installed command took two folders"
grep -q "^usage: .* \[--samples\] <site-folder>$" "$work/out" || fail "installed: wrong usage: $(cat "$work/out")"
echo "lay-out-site: options anywhere, unknown ones refused with the usage; installed, the site folder alone"
