#!/usr/bin/env bash
# Four first sign-ons at once on a freshly laid-out site (no register yet), round after round: on the
# server's own disk and through four workstations' SFTP mounts. Each hands over to the launcher, which
# lays the site out and starts the main program; whichever launcher comes second finds the main
# program in place. The site is never left without its main program, and every user signs on.
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"

start_sftp_server
mounted=()
for ws in 1 2 3 4; do mount_sftp "ws$ws"; mounted+=("$share"); done
stand_in "$work/main"
printf 'Brightledge Tax Planning System\r\n 94.\r\n0 \r\n' > "$work/version"

# rounds <count> <folder of each workstation...>: that many rounds of four first sign-ons at once;
# the count of rounds in which a sign-on did not reach the main program goes to $short.
rounds() {
  local count=$1 round i
  shift
  short=0
  for round in $(seq "$count"); do
    rm -rf "${exported:?}"/*
    forget_handovers
    cp "$work/main" "$exported/BLG.EXE"
    cp "$firstrun" "$exported/TAXORBIT.EXE"
    cp "$work/version" "$exported/BLG.VER"
    for i in 1 2 3 4; do mkdir "$exported/NEW0$i"; done
    for i in 1 2 3 4; do sign_on "${!i}" "NEW0$i" new; done
    wait_sign_ons
    cmp -s "$exported/TAXORBIT.EXE" "$work/main" && [[ ! -e "$exported/BLG.EXE" ]] ||
      fail "round $round: the site without its main program: $(ls "$exported")"
    check_register 4 0 > "$work/check" || fail "round $round: $(cat "$work/check")"
    [[ $handed == 4 ]] || short=$((short + 1))
  done
}

rounds 20 "$exported" "$exported" "$exported" "$exported"
[[ $short == 0 ]] || fail "on the server's disk, $short of 20 rounds had a sign-on that did not reach the main program"
# Through the mounts, another workstation's launcher replaces TAXORBIT.EXE while it is being started
# or run from this mount: the programs run from their copy in memory.
rounds 20 "${mounted[@]}"
[[ $short == 0 ]] || fail "through SFTP mounts, $short of 20 rounds had a sign-on that did not reach the main program"
echo "four first sign-ons at once: the site whole and every sign-on handed over in 20 rounds on its disk" \
  "and 20 through SFTP mounts"
