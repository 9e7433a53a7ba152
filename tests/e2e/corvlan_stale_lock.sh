#!/usr/bin/env bash
# A register lock left by a sign-on of this machine that was killed: eight sign-ons started at once
# find it together, one of them takes it over, and all of them sign on; nothing of the take-over and
# no lock is left. A lock of another workstation is never taken over.
set -uo pipefail
[[ -s /etc/machine-id && -r /proc/sys/kernel/random/boot_id ]] || { echo "this machine cannot name itself"; exit 77; }
source "$(dirname "$0")/lib/work.sh"
source "$(dirname "$0")/lib/stand_in.sh"
source "$(dirname "$0")/lib/register.sh"
built corvlan signon/corvlan
show_sys() { ls -la "$work/SYS" 2>/dev/null; }
failure_shows+=(show_sys)
cd "$work"
mkdir SYS
export COMSPEC="$BLG_BUILD/tools/command/command.com" DONTCLRKEYBUF=1
stand_in TAXORBIT.EXE
for i in $(seq 8); do register_record "OLD0$i" "KNOWN USER 0$i" 0; done > SYS/UserID.Fil

# The holder line a killed sign-on of this machine left: a process that has ended.
sh -c 'exit 0' &
ended=$!
wait "$ended"
machine="$(cat /etc/machine-id)/$(readlink /proc/self/ns/pid)"
boot=$(cat /proc/sys/kernel/random/boot_id)
printf 'signon workstation=%s process=%s since=2024-12-23T12:34:56 machine=%s boot=%s started=0 take=dead\r\n' \
  "$(hostname)" "$ended" "$machine" "$boot" > SYS/USERLOCK.LOK

pids=()
for i in $(seq 8); do
  printf 'old0%s\r' "$i" | timeout -k 5 30 "$corvlan" > /dev/null 2> "err.$i" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  wait "$pid"
  rc=$?
  [[ $rc == "$kStandInExit" ]] || fail "a sign-on ended with $rc: $(cat err.*)"
done
[[ $(handovers) == 8 ]] || fail "$(handovers) of 8 sign-ons handed over"
[[ $(ls SYS) == UserID.Fil ]] || fail "left in SYS: $(ls SYS)"

# Another workstation's lock stays, and the wait gives up.
printf 'signon workstation=WS9 process=1 since=2024-12-23T12:34:56 machine=elsewhere boot=b started=1 take=t\r\n' \
  > SYS/USERLOCK.LOK
cp SYS/USERLOCK.LOK other.lok
printf 'old01\rx' | timeout -k 5 30 "$corvlan" > /dev/null 2> err.other
rc=$?
[[ $rc == 99 ]] || fail "with another workstation's lock the sign-on ended with $rc"
cmp -s SYS/USERLOCK.LOK other.lok || fail "another workstation's lock was changed"
echo "stale lock: taken over once by eight sign-ons at once, all signed on; another workstation's lock stays"
