#!/usr/bin/env bash
# The import through a workstation's mount of the product directory, on SFTP (caches off) and on SMB:
# every client file becomes the same taxpayer file as on a local disk, every client file imported is
# gone, and the main program is started.
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"

# Client files: the two samples and copies of them under other names.
mkdir "$work/clients"
cp "$BLG_SOURCE"/tools/site/samples/*.INT "$work/clients/"
for i in $(seq -f %02g 1 10); do
  cp "$work/clients/SMITHJ.INT" "$work/clients/SMITH$i.INT"
  cp "$work/clients/GARCIAM.INT" "$work/clients/garcia$i.int"
done

# import <folder>: the clients into an empty site on the server's disk, then, through the folder (the
# site as a workstation sees it), the stand-in main program written (so that it gets the mount's own
# file modes) and taxfeed run.
import() {
  rm -rf "${exported:?}"/* "$work/tails"/*
  cp "$work/clients"/* "$exported/"
  place_recorder "$1/TAXORBIT.EXE"
  (cd "$1" && exec timeout 60 "$taxfeed" a b > /dev/null 2> "$work/err/taxfeed") ||
    fail "taxfeed ended with $?: $(cat "$work/err/taxfeed")"
  ! grep -qE 'Sanitizer|runtime error' "$work/err/taxfeed" || fail "a sanitizer's report: $(cat "$work/err/taxfeed")"
  [[ "$(cat "$work/tails"/* 2>/dev/null)" == "a b" ]] || fail "the main program was not started with a b"
  ! ls "$exported" | grep -qi '\.int$' || fail "client files left: $(ls "$exported")"
}

# What a local disk gives.
import "$exported"
mv "$exported"/[dD][aA][tT][aA] "$work/local"
count=$(ls "$work/local" | wc -l)
[[ $count == 22 ]] || fail "$count taxpayer files on a local disk"

same_as_local() {
  diff -r "$work/local" "$exported"/[dD][aA][tT][aA] > "$work/diff" || fail "$1: not as on a local disk: $(head -20 "$work/diff")"
}
start_sftp_server
mount_sftp ws1
import "$share"
same_as_local "SFTP"

start_smb_server
mount_smb ws2
import "$share"
same_as_local "SMB"
echo "import through shares: $count taxpayer files as on a local disk, on SFTP and on SMB"
