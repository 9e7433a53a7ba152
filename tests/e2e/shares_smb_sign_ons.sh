#!/usr/bin/env bash
# Through two workstations' smbnetfs mounts (as mounted by default) of one product directory. SMB's
# create-new is not exclusive there, and a mount answers from what it saw up to a second ago unless
# asked again: eight sign-ons at once, half new users, half known ones, round after round, hand over
# no user that is missing from the register. A file a workstation made read-only through the share
# is read-only to the programs on the server's own disk as well, until ATTRIB -R.
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"

start_smb_server
folders=()
for ws in 1 2; do mount_smb "ws$ws"; folders+=("$share"); done
# Written through a mount, the stand-in gets the file modes SMB gives a program file.
stand_in "${folders[0]}/TAXORBIT.EXE"

for round in $(seq 5); do
  rm -rf "$exported"/SYS "$exported"/NEW* "$exported"/OLD*
  forget_handovers
  known_users 4
  for i in 01 02 03 04; do mkdir "$exported/NEW$i"; done
  for i in 01 02 03 04; do
    sign_on "${folders[$(( 10#$i % 2 ))]}" "NEW$i" new
    sign_on "${folders[$(( (10#$i + 1) % 2 ))]}" "OLD$i" known
  done
  wait_sign_ons
  check_register 4 4 || fail "the register after eight sign-ons, round $round"
  [[ $handed == 8 ]] || fail "$handed of 8 sign-ons handed over in round $round"
done

# chmod through smbnetfs sets the DOS read-only attribute, which Samba keeps in user.DOSATTRIB only.
echo data > "${folders[1]}/LOCKED.DAT"
chmod a-w "${folders[1]}/LOCKED.DAT" || fail "the read-only attribute could not be set through the share"
[[ -w "$exported/LOCKED.DAT" ]] || fail "Samba took the write permission away: nothing here to read from DOSATTRIB"
in_site() { (cd "$exported" && "$COMSPEC" /c "$@"); }
[[ $(in_site DEL LOCKED.DAT) == "Access denied" ]] || fail "DEL did not refuse a file read-only through the share"
in_site ATTRIB -R LOCKED.DAT
in_site DEL LOCKED.DAT
[[ ! -e "$exported/LOCKED.DAT" ]] || fail "the file is still there after ATTRIB -R and DEL"
echo "sign-ons through SMB mounts: every handed-over user in the register in 5 rounds; read-only as Samba keeps it"
