#!/usr/bin/env bash
# The product directory on a file server (SFTP), and the workstation's connection to it lost just as
# another workstation's launcher has put the main program in place, before this launcher's own rename:
# the rename meets a drive that is not ready and shows the critical-error box, Retry shows it again,
# Abort ends with 0, and the main program is not started.
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"
session=share

start_sftp_server
mount_sftp ws1
# The workstation's end of the connection, the only sshfs of the test's own process namespace.
pgrep -x sshfs > "$work/sshfs.pid" || fail "no sshfs process"
cp "$firstrun" "$exported/TAXORBIT.EXE"
stand_in "$work/main"
cp "$work/main" "$exported/BLG.EXE"
printf 'Brightledge\r\n4.2\r\n07\r\n' > "$exported/BLG.VER"
# The command processor runs the commands; at the one that comes just before the launcher's rename,
# the main program takes its name on the server's disk, as another workstation's launcher gives it,
# and the connection is lost.
cat > "$work/comspec" <<SCRIPT
#!/bin/sh
$COMSPEC "\$@"
rc=\$?
case "\$2" in "Attrib -R TaxOrbit"*)
  mv "$exported/BLG.EXE" "$exported/TAXORBIT.EXE"; kill -KILL "\$(cat $work/sshfs.pid)"; sleep 0.2 ;;
esac
exit \$rc
SCRIPT
chmod +x "$work/comspec"

tmux -L "$server" -u -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$share" \
  "COMSPEC=$work/comspec TERM=tmux-256color LC_ALL=C.UTF-8 ./TAXORBIT.EXE JOE '*'; echo \$? > $work/exit; sleep 600"

wait_for_text "ERROR" 30
row() { screen | sed -n "$(($1 + 1))p"; }
[[ "$(row 10)" =~ ^\ {20}│\ Drive\ Not\ Ready\ Writing\ Drive\ C\ +│$ ]] || fail "line 1: [$(row 10)]"
[[ "$(row 11)" =~ ^\ {20}│\ Insert\ Disk\ In\ Drive\ Properly\ +│$ ]] || fail "line 2: [$(row 11)]"
cmp -s "$work/main" "$exported/TAXORBIT.EXE" && [[ ! -e "$exported/BLG.EXE" ]] || fail "the box came before the layout was made"
keys r
sleep 0.5
shows "Drive Not Ready" || fail "Retry did not show the box again"
[[ ! -e "$work/exit" ]] || fail "ended after Retry"
keys a
wait_for "[[ -s $work/exit ]]" || fail "Abort did not end the launcher"
[[ "$(cat "$work/exit")" == 0 ]] || fail "Abort ended with $(cat "$work/exit"), not 0"
[[ $(handovers) == 0 ]] || fail "the main program was started"
echo "share gone at the launcher's rename: the critical-error box, Retry, Abort with 0"
