#!/usr/bin/env bash
# 32 sign-ons at once against one product directory: 16 new users added, 16 known users signed on.
# Every run must reach the main program, the register must hold each new user exactly once as a whole
# record, no record may be damaged, and no register lock may be left behind.
set -euo pipefail
command -v python3 >/dev/null || { echo "python3 is needed to check the register"; exit 77; }
source "$(dirname "$0")/lib/work.sh"
source "$(dirname "$0")/lib/stand_in.sh"
source "$(dirname "$0")/lib/register.sh"
built corvlan signon/corvlan

cd "$work"
mkdir SYS
export COMSPEC="$BLG_BUILD/tools/command/command.com"
# Keys piped in before the start answer the prompts.
export DONTCLRKEYBUF=1
stand_in TAXORBIT.EXE

# Known users as an earlier sign-on left them, but with the active flag cleared.
for i in $(seq -w 1 16); do register_record "OLD$i" "KNOWN USER $i" 0; done > SYS/UserID.Fil
for i in $(seq -w 1 16); do mkdir "NEW$i" "OLD$i"; done

pids=()
for i in $(seq -w 1 16); do
  printf 'new%s\ry\rnew user %s\ry\r' "$i" "$i" > "in.new$i"
  printf 'old%s\r' "$i" > "in.old$i"
done
for i in $(seq -w 1 16); do
  "$corvlan" < "in.new$i" > /dev/null 2> "err.new$i" &
  pids+=($!)
  "$corvlan" < "in.old$i" > /dev/null 2> "err.old$i" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  rc=0
  wait "$pid" || rc=$?
  [[ $rc == "$kStandInExit" ]] || { echo "a sign-on ended with exit code $rc"; failed=$((failed + 1)); }
done
cat err.* >&2 || true
[[ $failed == 0 ]] || fail "$failed of 32 sign-ons did not hand over"

python3 - "$work" <<'CHECK'
import os, sys
root = sys.argv[1]
# The stand-in's arguments, each ended by a zero byte: the tail is the one argument.
tails = sorted(open(os.path.join(root, "handed", f)).read().rstrip("\0")
               for f in os.listdir(os.path.join(root, "handed")))
expected = sorted(["%-8s *" % ("%s%02d" % (k, i)) for k in ("NEW", "OLD") for i in range(1, 17)])
assert tails == expected, "command tails: %r" % tails

data = open(os.path.join(root, "SYS", "UserID.Fil"), "rb").read()
assert len(data) == 32 * 52, "register of %d bytes" % len(data)
seen = []
for n in range(32):
    r = data[n * 52:(n + 1) * 52]
    uid = r[1:9].decode()
    name = r[11:41].decode().rstrip()
    whole = (r[0] == 8 and r[9:10] == b" " and r[10] == 30 and r[41:49] == b" " * 8 and r[49:50] == b" "
             and r[50] == 1 and r[51:52] == b" ")
    assert whole, "record %d damaged: %r" % (n + 1, r)
    kind = uid[:3]
    want = ("KNOWN USER " if kind == "OLD" else "NEW USER ") + uid[3:5]
    assert name == want, "record %d: %r for %r" % (n + 1, name, uid)
    seen.append(uid)
    if n < 16:
        assert uid == "OLD%02d   " % (n + 1), "known user moved: record %d is %r" % (n + 1, uid)
assert sorted(seen) == sorted(["NEW%02d   " % i for i in range(1, 17)] + ["OLD%02d   " % i for i in range(1, 17)]), seen
for i in range(1, 17):
    for kind in ("NEW", "OLD"):
        user = os.path.join(root, "%s%02d" % (kind, i))
        assert [f for f in os.listdir(user) if f.upper() == "INUSE.LOK"], "no marker for " + user
assert not [f for f in os.listdir(os.path.join(root, "SYS")) if f.lower() == "userlock.lok"], "lock left behind"
CHECK
echo "32 sign-ons: all handed over, register whole"
