#!/usr/bin/env bash
# A share lost while a sign-on waits at its first prompt (the SFTP server stopped, and the SMB server
# stopped): once the ID is typed, the sign-on says at once that the product directory cannot be
# reached, where it said the lock file could not be created, and it ends with 99 after its wait.
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"

start_sftp_server
mount_sftp ws1
sftp_site=$share
start_smb_server
mount_smb ws2
smb_site=$share
known_users 1
stand_in "$exported/TAXORBIT.EXE"

# In a session each, from the share's folder, as a person at that workstation would start it.
for kind in sftp smb; do
  site=${kind}_site
  tmux -L "$server" -f /dev/null new-session -d -s "$kind" -x 80 -y 25 -c "${!site}" \
    "env TERM=tmux-256color '$corvlan'; echo \$? > '$work/exit.$kind'; sleep 60"
  session=$kind
  wait_for_text "Enter User's ID"
done

stop_sftp_server
stop_smb_server
started=$(date +%s%N)
for session in sftp smb; do keys old01 Enter; done
for session in sftp smb; do
  wait_for_text "The product directory cannot be reached: its server or the network is down." 3
  shows "USERLOK.LOK" && fail "$session: the lock is blamed for a share that cannot be reached"
done
echo "message after $(( ($(date +%s%N) - started) / 1000000 )) ms"
for session in sftp smb; do keys x; done
wait_for '[[ -s $work/exit.sftp && -s $work/exit.smb ]]' 15 || fail "the sign-ons did not end"
[[ $(cat "$work/exit.sftp") == 99 && $(cat "$work/exit.smb") == 99 ]] ||
  fail "exit codes $(cat "$work/exit.sftp") and $(cat "$work/exit.smb"), not 99"
echo "share lost: the sign-on says the product directory cannot be reached, on SFTP and on SMB"
