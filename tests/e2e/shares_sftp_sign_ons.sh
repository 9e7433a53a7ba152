#!/usr/bin/env bash
# Sign-ons at once through four workstations' SFTP mounts (caches off) of one product directory: the
# same new user from eight workstations is one record; 32 and then 64 sign-ons, half of them new
# users, half known ones, with four workstations of the DOS sign-on program among them, are all
# handed over, each new user once in the register, and the DOS workstations get the lock too.
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"

start_sftp_server
folders=()
for ws in 1 2 3 4; do mount_sftp "ws$ws"; folders+=("$share"); done

# fresh_site: an empty site on the server's disk with the stand-in main program.
fresh_site() {
  rm -rf "${exported:?}"/*
  forget_handovers
  stand_in "$exported/TAXORBIT.EXE"
}

fresh_site
mkdir "$exported/NEW01"
for i in $(seq 8); do sign_on "${folders[$((i % 4))]}" NEW01 new; done
wait_sign_ons
check_register 1 0 || fail "the register after the same new user from eight workstations"
[[ $handed == 8 ]] || fail "$handed of 8 sign-ons of the same new user handed over"

# round <count>: that many sign-ons at once, spread over the four mounts.
round() {
  local half=$(( $1 / 2 )) i start
  fresh_site
  known_users "$half"
  for i in $(seq -f %02g 1 "$half"); do mkdir "$exported/NEW$i"; done
  start=$(date +%s%N)
  for i in $(seq -f %02g 1 "$half"); do
    sign_on "${folders[$(( 10#$i % 4 ))]}" "NEW$i" new
    sign_on "${folders[$(( (10#$i + 1) % 4 ))]}" "OLD$i" known
  done
  for i in 1 2 3 4; do dos_peer "${folders[$((i - 1))]}"; done
  wait_sign_ons
  wait_peers
  # A lock file deleted while another workstation still had it open stays behind under a hidden name
  # on this FUSE library; waiting workstations open it only when they must, so few do.
  local left
  left=$(find "$exported/SYS" -name '.fuse_hidden*' | wc -l)
  echo "$1 sign-ons: $(( ($(date +%s%N) - start) / 1000000 )) ms, $failed without a hand-over, $served of 4 DOS workstations had the lock, $left lock files left hidden"
  (( left * 16 < $1 )) || fail "$left lock files left hidden by $1 sign-ons"
  check_register "$half" "$half" || fail "the register after $1 sign-ons"
  [[ $handed == "$1" ]] || fail "$handed of $1 sign-ons handed over"
  [[ $served == 4 ]] || fail "$served of 4 DOS workstations had the lock"
}
round 32
round 64
echo "sign-ons through SFTP mounts: all handed over, register whole"
