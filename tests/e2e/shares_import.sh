#!/usr/bin/env bash
# The import through a workstation's mount of the product directory, on SFTP (caches off) and on SMB:
# every client file becomes the same taxpayer file as on a local disk, every client file imported is
# gone, and the main program is started; also when the workstation numbers its files anew each time
# it has let go of them, and when it finishes closing a batch's many client files only after the
# import has gone on to delete them, as FUSE mounts do.
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"
command -v strace >/dev/null || skip "strace is not installed (scripts/deps installs it)"

# Client files: the two samples and copies of them under other names; and 200 copies, all of them
# one batch.
mkdir "$work/clients" "$work/many"
cp "$BLG_SOURCE"/tools/site/samples/*.INT "$work/clients/"
for i in $(seq -f %02g 1 10); do
  cp "$work/clients/SMITHJ.INT" "$work/clients/SMITH$i.INT"
  cp "$work/clients/GARCIAM.INT" "$work/clients/garcia$i.int"
done
for i in $(seq -f %03g 1 200); do cp "$work/clients/SMITHJ.INT" "$work/many/C$i.INT"; done
clients=$work/clients

# import <folder> <what> [command...]: the $clients into an empty site on the server's disk, then,
# through the folder (the site as a workstation sees it), the stand-in main program written (so that
# it gets the mount's own file modes) and taxfeed run, under the command if one is given.
import() {
  local folder=$1 what=$2
  shift 2
  rm -rf "${exported:?}"/*
  forget_handovers
  cp "$clients"/* "$exported/"
  written_a_while_ago "$exported"/*
  stand_in "$folder/TAXORBIT.EXE"
  (cd "$folder" && exec timeout 60 "$@" "$taxfeed" a b > /dev/null 2> "$work/err/taxfeed")
  local rc=$?
  [[ $rc == "$kStandInExit" ]] || fail "$what: taxfeed ended with $rc: $(cat "$work/err/taxfeed")"
  no_sanitizer_report "$what" "$work/err/taxfeed"
  [[ $(handovers) == 1 && "$(handed 0)" == "a b" ]] || fail "$what: the main program was not started with a b"
  ! ls "$exported" | grep -qi '\.int$' ||
    fail "$what: client files left: $(ls "$exported" | grep -i '\.int$' | tr '\n' ' ')(DATA holds $(ls "$exported"/[dD][aA][tT][aA] | wc -l) files)"
}

# What a local disk gives.
import "$exported" "a local disk"
mv "$exported"/[dD][aA][tT][aA] "$work/local"
count=$(ls "$work/local" | wc -l)
[[ $count == 22 ]] || fail "$count taxpayer files on a local disk"

same_as_local() {
  diff -r "$work/local" "$exported"/[dD][aA][tT][aA] > "$work/diff" || fail "$1: not as on a local disk: $(head -20 "$work/diff")"
}
start_sftp_server
mount_sftp ws1
import "$share" SFTP
same_as_local "SFTP"

# The kernel lets go of every file no one holds open, again and again, while each sync of the import
# is held up; the mount then gives a file a new number the next time it is looked at.
if echo 2 2>/dev/null > /proc/sys/vm/drop_caches; then
  (while echo 2 2>/dev/null > /proc/sys/vm/drop_caches; do sleep 0.01; done) &
  dropper=$!
  import "$share" "SFTP, files numbered anew" strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=50000
  kill "$dropper"
  same_as_local "SFTP, files numbered anew"
else
  echo "not tried: files numbered anew, as the kernel's caches cannot be dropped here"
fi

start_smb_server
mount_smb ws2
import "$share" SMB
same_as_local "SMB"
# smbnetfs finishes a close in the background, and Samba refuses to delete an open file: the client
# files closed together just before their deletion are refused for a moment. (A mount of its own: the
# last one may still hold files that were removed on the server's disk.)
clients=$work/many
mount_smb ws3
import "$share" "SMB, one batch of 200"
echo "import through shares: $count taxpayer files as on a local disk, on SFTP and on SMB; a batch of 200 on SMB"
