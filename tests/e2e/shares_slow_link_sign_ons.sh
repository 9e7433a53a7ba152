#!/usr/bin/env bash
# Sign-ons through four workstations' SFTP mounts (caches off) behind a link with a round trip of
# 5 ms: a known user's, a new user's, and four known users' at once, one on each mount, are all
# handed over to the main program, the register whole. Prints the requests the server got for each
# (what it takes is the benchmark's, bench/shares/round_trips).
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"

round_trip=5
start_sftp_server $round_trip
folders=()
for ws in 1 2 3 4; do mount_sftp "ws$ws"; folders+=("$share"); done
stand_in "$exported/TAXORBIT.EXE"

# The mounts reach the server through the link: a look at a file by its name takes a round trip.
start=$EPOCHREALTIME
[[ -f ${folders[0]}/TAXORBIT.EXE ]] || fail "the site is not seen through the mount"
took=$(awk "BEGIN { print int(($EPOCHREALTIME - $start) * 1000000) }")
((took >= round_trip * 1000)) || fail "a look through the mount took $took us, less than the link's round trip"

# signing_on <what> <new count> <known count> <folder ID new|known...>: the sign-ons at once on a
# fresh register of that many known users; all of them handed over, the register whole, the server's
# requests printed.
signing_on() {
  local what=$1 new=$2 known=$3 mark
  shift 3
  local count=$(($# / 3))
  rm -rf "${exported:?}"/SYS "$exported"/OLD* "$exported"/NEW*
  forget_handovers
  known_users "$known"
  for ((i = 1; i <= new; i++)); do mkdir "$exported/NEW0$i"; done
  mark=$(sftp_mark)
  while (($#)); do
    sign_on "$1" "$2" "$3"
    shift 3
  done
  wait_sign_ons
  check_register "$new" "$known" > "$work/check" || fail "$what: $(cat "$work/check")"
  [[ $handed == "$count" && $failed == 0 ]] || fail "$what: $handed of $count handed over, $failed failed"
  sleep 0.2
  counted=$(sftp_requests_since "$mark" --kinds --lock)
  [[ $counted != requests=0* ]] || fail "$what: the server logged no request"
  echo "$what at $round_trip ms: $counted"
}

signing_on "a known user's sign-on" 0 4 "${folders[0]}" OLD02 known
signing_on "a new user's sign-on" 1 4 "${folders[1]}" NEW01 new
signing_on "four known users at once" 0 4 "${folders[0]}" OLD01 known "${folders[1]}" OLD02 known \
  "${folders[2]}" OLD03 known "${folders[3]}" OLD04 known
echo "sign-ons behind a $round_trip ms link: all handed over, register whole"
