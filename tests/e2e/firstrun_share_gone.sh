#!/usr/bin/env bash
# The product directory on a file server (sshfs to a local sftp-server) that goes away after the
# launcher has laid the site out, just before it starts the main program: the start meets a drive
# that is not ready and shows the critical-error box, Retry shows it again, Abort ends with 0 and the
# main program is not started. The server runs in a mount namespace of the test's own.
set -u
source "$(dirname "$0")/lib/tmux.sh"
[ "$(id -u)" = 0 ] || { echo "needs root for a mount namespace and a FUSE mount"; exit 77; }
command -v sshfs >/dev/null || { echo "sshfs is not installed"; exit 77; }
sftp_server=$(ls /usr/lib/openssh/sftp-server /usr/lib/sftp-server 2>/dev/null | head -1)
[ -n "$sftp_server" ] || { echo "openssh-sftp-server is not installed"; exit 77; }
[ -e /dev/fuse ] || { echo "no /dev/fuse"; exit 77; }
unshare -m true 2>/dev/null || { echo "no mount namespaces here"; exit 77; }
built firstrun setup/firstrun
built command_com tools/command/command.com
session=share

served="$work/served" mounted="$work/mounted"
mkdir -p "$served" "$mounted" "$work/bin"
cp "$firstrun" "$served/TAXORBIT.EXE"
printf '#!/bin/sh\ntouch %s/started\n' "$work" > "$served/BLG.EXE"
chmod +x "$served/BLG.EXE"
printf 'Brightledge\r\n4.2\r\n07\r\n' > "$served/BLG.VER"
# "ssh" to the server: the sftp-server at once, serving the host's files.
printf '#!/bin/sh\nexec %s\n' "$sftp_server" > "$work/bin/ssh"
# The command processor runs the commands, and once the rename has given the main program its name,
# the server goes away.
cat > "$work/bin/comspec" <<SCRIPT
#!/bin/sh
$command_com "\$@"
rc=\$?
case "\$2" in Rename*) kill -9 "\$(cat $work/sshfs.pid)"; sleep 0.3 ;; esac
exit \$rc
SCRIPT
chmod +x "$work/bin/ssh" "$work/bin/comspec"

cat > "$work/run" <<SCRIPT
sshfs -f -o ssh_command=$work/bin/ssh x:$served $mounted & echo \$! > $work/sshfs.pid
for _ in \$(seq 50); do mountpoint -q $mounted && break; sleep 0.1; done
cd $mounted || exit 1
COMSPEC=$work/bin/comspec TERM=tmux-256color ./TAXORBIT.EXE JOE '*'
echo \$? > $work/exit
SCRIPT
tmux -L "$server" -u -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "unshare -m --propagation private sh $work/run; sleep 600"

wait_for_text "ERROR" 20
row() { screen | sed -n "$(($1 + 1))p"; }
[[ "$(row 10)" =~ ^\ {20}│\ Drive\ Not\ Ready\ Reading\ Drive\ C\ +│$ ]] || fail "line 1: [$(row 10)]"
[[ "$(row 11)" =~ ^\ {20}│\ Insert\ Disk\ In\ Drive\ Properly\ +│$ ]] || fail "line 2: [$(row 11)]"
grep -q started "$served/TAXORBIT.EXE" && [[ ! -e "$served/BLG.EXE" ]] || fail "the box came before the layout was made"
keys r
sleep 0.5
shows "Drive Not Ready" || fail "Retry did not show the box again"
[[ ! -e "$work/exit" ]] || fail "ended after Retry"
keys a
wait_for "[[ -s $work/exit ]]" || fail "Abort did not end the launcher"
[[ "$(cat "$work/exit")" == 0 ]] || fail "Abort ended with $(cat "$work/exit"), not 0"
[[ ! -e "$work/started" ]] || fail "the main program was started"
echo "share gone at the start of the main program: the critical-error box, Retry, Abort with 0"
