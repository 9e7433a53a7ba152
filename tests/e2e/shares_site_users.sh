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
for setup in "2775 022" "2770 077"; do
  read -r mode mask <<< "$setup"
  rm -rf "${exported:?}"/*
  lay_out_for_users "$exported"
  set_up_site "$exported" "$mode"
  users_share_site "$mask" "$exported" "${folders[@]}"
done
echo "three users of one group through SFTP mounts of their own, folder modes 2775 and 2770, umasks 022" \
  "and 077: all signed on, imported and opened each other's files for writing"
