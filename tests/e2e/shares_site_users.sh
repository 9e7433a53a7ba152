#!/usr/bin/env bash
# Several users of one group share a product directory on a file server, each workstation an SFTP
# mount logged in as its own user, each user with a umask of its own: whatever the programs make
# through a mount takes its bits from the folder it is made in, so every user signs on, imports, and
# opens for writing what the others made, as on the server's own disk.
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"
source "$(dirname "$0")/lib/site_users.sh"

add_accounts
start_sftp_server
folders=()
for uid in "${site_users[@]}"; do
  mount_sftp_as "ws$uid" "blg$uid"
  folders+=("$share")
done
failure_details() { ls -laR "$exported" 2>/dev/null | head -60; }
failure_shows+=(failure_details)
for setup in "2775 022" "2770 077"; do
  read -r mode mask <<< "$setup"
  rm -rf "${exported:?}"/*
  lay_out_for_users "$exported"
  set_up_site "$exported" "$mode"
  users_share_site "$mask" "$exported" "${folders[@]}"
done

# Many sign-ons at once, the users taking the lock from one another: a lock another user has made is
# "not permitted" through SFTP, as one that exists, never taken for a folder that refuses new files.
rm -rf "${exported:?}"/*
forget_handovers
install -m 755 "$work/recorder" "$exported/TAXORBIT.EXE"
install -m 755 "$corvlan" "$exported/CORVLAN.EXE"
corvlan=./CORVLAN.EXE
known_users 24
for i in $(seq -f %02g 1 24); do mkdir "$exported/NEW$i"; done
chgrp -R "$site_group" "$exported"
chmod 2775 "$exported" "$exported"/SYS "$exported"/OLD* "$exported"/NEW*
chmod 664 "$exported/SYS/UserID.Fil"
for i in $(seq -f %02g 1 24); do
  new=$((10#$i % 3)) known=$(((10#$i + 1) % 3))
  sign_on "${folders[new]}" "NEW$i" new as_user "${site_users[new]}" 077 env COMSPEC="$users_comspec"
  sign_on "${folders[known]}" "OLD$i" known as_user "${site_users[known]}" 077 env COMSPEC="$users_comspec"
done
wait_sign_ons
check_register 24 24 || fail "the register after 48 sign-ons of three users at once"
[[ $handed == 48 ]] || fail "$handed of 48 sign-ons of three users at once handed over: $(cat "$work"/err/*)"

echo "three users of one group through SFTP mounts of their own, folder modes 2775 and 2770, umasks 022" \
  "and 077: all signed on, imported and opened each other's files for writing; 48 sign-ons at once all handed over"
