#!/usr/bin/env bash
# Sign-ons at once through four workstations' SFTP mounts (caches off) of one product directory. The
# same new user from eight workstations: one record, every run handed over.
set -uo pipefail
source "$(dirname "$0")/lib/shares.sh"

start_sftp_server
folders=()
for ws in 1 2 3 4; do mount_sftp "ws$ws"; folders+=("$share"); done

# fresh_site: an empty site on the server's disk with the stand-in main program.
fresh_site() {
  rm -rf "${exported:?}"/* "$work/tails"/*
  place_recorder "$exported/TAXORBIT.EXE"
}

fresh_site
mkdir "$exported/NEW01"
for i in $(seq 8); do sign_on "${folders[$((i % 4))]}" NEW01 new; done
wait_sign_ons
check_register 1 0 || fail "the register after the same new user from eight workstations"
[[ $handed == 8 ]] || fail "$handed of 8 sign-ons of the same new user handed over"
echo "sign-ons through SFTP mounts: the same new user from eight workstations is one record"
