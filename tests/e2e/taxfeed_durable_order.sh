#!/usr/bin/env bash
# The order of the import's file steps, as the system calls show it (strace): every output is
# written under its temporary name, then put on disk, then renamed into place, then DATA itself is
# put on disk, and only then is any source deleted; so that at every moment of a crash each client
# is whole in its .INT or whole in its .TXP.
set -u
source "$(dirname "$0")/lib/hostile.sh"
command -v strace >/dev/null || { echo "strace is needed to see the system calls"; exit 77; }
command -v python3 >/dev/null || { echo "python3 is needed to read the trace"; exit 77; }

fresh_site
stand_in "$site/TAXORBIT.EXE"
for name in ALPHA BRAVO CHARLIE; do printf 'NAME%s\r\nSSN 1\r\n' "$name" > "$site/$name.INT"; done
written_a_while_ago "$site"/*.INT
: > "$work/input"
run_program "$work/input" "$kStandInExit" strace -f -qq -o "$work/trace" \
  -e trace=openat,write,close,fsync,fdatasync,syncfs,rename,renameat,renameat2,unlink,unlinkat \
  "$prefix/bin/taxfeed"

python3 - "$work/trace" <<'CHECK' || { cat "$work/trace"; fail "the steps are out of order"; }
import re, sys
lines = [re.sub(r"^\d+\s+", "", line) for line in open(sys.argv[1])]
def at(pattern):
    return [i for i, line in enumerate(lines) if re.search(pattern, line)]
def result(i):
    return int(re.search(r"= (-?\d+)", lines[i]).group(1))
data = result(at(r'openat\(.*"(\./)?DATA", [^)]*O_DIRECTORY')[0])
clients = ["ALPHA", "BRAVO", "CHARLIE"]
problems = []
for name in clients:
    made = at(r'openat\(%d, "%s\.\$\$\$", .*O_CREAT\|O_EXCL' % (data, name))
    if len(made) != 1:
        problems.append(name + ": its temporary file was not made exclusively in DATA")
        continue
    fd = result(made[0])
    closed = next(i for i in range(made[0] + 1, len(lines)) if re.match(r"close\(%d\)" % fd, lines[i]))
    written = [i for i in range(made[0], closed) if re.match(r"write\(%d," % fd, lines[i])]
    synced = [i for i in range(written[-1] if written else made[0], len(lines))
              if re.match(r"syncfs\(%d\)" % data, lines[i]) or (i < closed and re.match(r"f(data)?sync\(%d\)" % fd, lines[i]))]
    renamed = at(r'rename.*"%s\.\$\$\$", .*"%s\.TXP"' % (name, name))
    deleted = at(r'unlink.*"%s\.INT"' % name)
    if not written or not synced or not renamed or not deleted:
        problems.append(name + ": a step is missing")
        continue
    committed = [i for i in at(r"fsync\(%d\)" % data) if i > renamed[0]]
    if not (written[-1] < synced[0] < renamed[0]):
        problems.append(name + ": renamed into place before it was on disk")
    if not committed or not (committed[0] < deleted[0]):
        problems.append(name + ": deleted before its new name was on disk")
if len(at(r"syncfs\(")) + len(at(r"fsync\(")) > 2:
    problems.append("more than one sync of the outputs and one of DATA for three clients")
print("\n".join(problems))
sys.exit(1 if problems else 0)
CHECK
for name in ALPHA BRAVO CHARLIE; do
  [[ -f "$site/DATA/$name.TXP" && ! -e "$site/$name.INT" ]] || fail "$name was not imported"
done
echo "PASS"
