#!/usr/bin/env bash
# The import through an sshfs mount leaves no copy of a deleted client's data behind. The FUSE
# library renames a file it takes to be open to .fuse_hidden<node><count> instead of deleting it,
# and deletes that name when the file is released; a release that comes while the rename is under
# way (libfuse before 3.15) leaves the renamed file for ever. Here another program of the workstation
# reads the first client file and lets go of it just then, the rename's answer held up; the
# import, more than one batch of clients, must leave no .fuse_hidden file holding client data, and
# every client imported.
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"
command -v strace >/dev/null || skip "strace is not installed (scripts/deps installs it)"

start_sftp_server
mount_sftp ws1
for i in $(seq -f %03g 1 300); do printf 'NAMEClient %s\r\nSSN %s\r\n' "$i" "$i" > "$exported/C$i.INT"; done
written_a_while_ago "$exported"/*.INT
stand_in "$exported/TAXORBIT.EXE"

# The server's answer to its rename of C001.INT, the library's hiding of it, comes three seconds late.
strace -f -qq -o /dev/null -P "$exported/C001.INT" -e trace=rename,renameat,renameat2,link,linkat \
  -e inject=all:delay_exit=3000000 $(pgrep sshd | sed 's/^/-p /') &
tracer=$!
# A reader of C001.INT on the workstation, which lets go of it once the hidden name is on the server's
# disk: while the library waits for that answer.
python3 - "$share" "$exported" <<'READER' &
import os, sys, time
share, exported = sys.argv[1:]
held = open(os.path.join(share, "C001.INT"), "rb")
held.read()
for _ in range(6000):
    if any(name.startswith(".fuse_hidden") for name in os.listdir(exported)):
        break
    time.sleep(0.01)
else:
    sys.exit(1)
held.close()
READER
reader=$!
sleep 1
(cd "$share" && exec timeout 120 "$taxfeed" a b > /dev/null 2> "$work/err/taxfeed")
rc=$?
[[ $rc == "$kStandInExit" ]] || fail "taxfeed ended with $rc: $(cat "$work/err/taxfeed")"
wait "$reader" || fail "the import's delete of C001.INT, which the reader held open, hid no file"
kill "$tracer" 2>/dev/null
wait "$tracer" 2>/dev/null
no_sanitizer_report taxfeed "$work/err/taxfeed"
[[ $(handovers) == 1 && "$(handed 0)" == "a b" ]] || fail "the main program was not started with a b"
! ls "$exported" | grep -qi '\.int$' || fail "client files left: $(ls "$exported" | grep -i '\.int$' | head | tr '\n' ' ')"
[[ $(ls "$exported/DATA" | wc -l) == 300 ]] || fail "$(ls "$exported/DATA" | wc -l) taxpayer files, not 300"
# The library removes a name it hid once the file is released: given that moment, none may stay.
wait_for '! ls -A "$exported" | grep -q "^\.fuse_hidden"' 5 ||
  fail "copies of deleted clients stay: $(for f in "$exported"/.fuse_hidden*; do printf '%s: %s; ' "${f##*/}" "$(head -c 20 "$f" | tr '\r\n' '  ')"; done)"
echo "import through sshfs: 300 clients in two batches, no copy of a deleted client left behind"
