#!/usr/bin/env bash
# Several users of one group share a product directory on this machine, each with a umask of its own:
# whatever the programs make there takes its bits from the folder it is made in, so every user signs
# on, imports, and opens for writing what the others made. A lock folder that takes no new file is
# said so at once, not waited on as a held lock.
set -uo pipefail
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/site_users.sh"

site="$work/site"
failure_details() { ls -laR "$site" 2>/dev/null | head -60; }
failure_shows+=(failure_details)
for setup in "2775 022" "2770 077"; do
  read -r mode mask <<< "$setup"
  rm -rf "$site"
  mkdir "$site"
  lay_out_for_users "$site"
  set_up_site "$site" "$mode"
  users_share_site "$mask" "$site" "$site" "$site" "$site"
done

# lock_refused <session> <reason> <command...>: the second user signs on in a terminal while the lock's folder
# takes no new file: the reason is shown at once, not after a wait for a lock nobody holds, and a key
# ends the sign-on with 99.
lock_refused() {
  local reason=$2 start
  session=$1
  shift 2
  rm -f "$work/exit"
  tmux -L "$server" -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$site" \
    "$* env TERM=tmux-256color COMSPEC=$users_comspec ./CORVLAN.EXE; echo \$? > $work/exit; sleep 60"
  wait_for_text "Enter User's ID"
  keys "U${site_users[1]}" Enter
  start=$SECONDS
  wait_for_text "The user lock file cannot be created in SYS: $reason"
  (( SECONDS - start < 5 )) || fail "the refusal came after $((SECONDS - start)) s"
  shows "USERLOK.LOK" && fail "the refusal was taken for a held lock"
  keys x
  wait_for "[[ -s $work/exit ]]" 5 || fail "the sign-on did not end after a key"
  [[ $(cat "$work/exit") == 99 ]] || fail "the sign-on ended with $(cat "$work/exit")"
}
chmod 2755 "$site/SYS"
lock_refused unwritable "no permission to write there." setpriv --reuid="${site_users[1]}" --regid="$site_group" --clear-groups
chmod 2775 "$site/SYS"
# SYS read-only in a mount namespace of the sign-on's own.
printf '#!/bin/sh\nmount --bind SYS SYS && mount -o remount,bind,ro SYS && exec "$@"\n' > "$work/read_only_sys"
chmod +x "$work/read_only_sys"
lock_refused read-only "it is read-only." unshare --mount "$work/read_only_sys"

echo "three users of one group, folder modes 2775 and 2770, umasks 022 and 077: all signed on," \
  "imported and opened each other's files for writing; a lock folder without permission or read-only said so at once"
