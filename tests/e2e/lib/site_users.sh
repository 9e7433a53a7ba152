# Shared by the tests of a product directory that several users share: the users of one group, the
# programs run as each of them, and the flow every user of a site goes through. Needs root, to run
# processes as other users; sourced after tmux.sh or shares.sh ($work, fail).
[[ -n ${kStandInExit-} ]] || source "$(dirname "${BASH_SOURCE[0]}")/stand_in.sh"
[[ $(id -u) == 0 ]] || { echo "skipped: needs root, to run the programs as several users"; exit 77; }
command -v setpriv >/dev/null || { echo "skipped: setpriv (util-linux) is not installed"; exit 77; }

# The site's group and its users: numbers no account of the machine has, named only where a server
# needs accounts (add_accounts).
site_group=2300
site_users=(2301 2302 2303)
# The users reach the site and the programs below $work: the build's own folder may be its owner's
# alone (a checkout in a private folder), so the command processor they run is a copy there too.
chmod 755 "$work"
users_comspec="$work/command.com"
install -m 755 "$BLG_BUILD/tools/command/command.com" "$users_comspec"

# as_user <uid> <umask> <command...>: the command as that user of the site's group, with that umask.
as_user() {
  local uid=$1 mask=$2
  shift 2
  (umask "$mask" && exec setpriv --reuid="$uid" --regid="$site_group" --clear-groups "$@")
}

# add_accounts: the site's users and group as accounts, for a server that logs them in; only inside a
# mount namespace of the test's own (the rig's), where private copies of /etc/passwd and /etc/group are
# put over the machine's own.
add_accounts() {
  local uid
  mkdir -p "$work/etc"
  cp /etc/passwd "$work/etc/passwd"
  cp /etc/group "$work/etc/group"
  echo "blgsite:x:$site_group:" >> "$work/etc/group"
  for uid in "${site_users[@]}"; do
    echo "blg$uid:x:$uid:$site_group:site user:$work:/bin/sh" >> "$work/etc/passwd"
  done
  mount --bind "$work/etc/passwd" /etc/passwd && mount --bind "$work/etc/group" /etc/group ||
    fail "the accounts could not be put in place"
}

# set_up_site <folder> <mode>: the folder as its administrator sets it up for the site's users: the
# site's group, the mode given on the folder (2775 or 2770), and a folder of each user's own.
set_up_site() {
  local uid
  for uid in "${site_users[@]}"; do mkdir -p "$1/U$uid"; done
  chgrp -R "$site_group" "$1"
  chmod "$2" "$1" "$1"/U*
}

# writable_by <uid> <file>: true when the user can open the file for reading and writing, as the main
# program opens the files the system leaves for it.
writable_by() {
  as_user "$1" 077 bash -c '[[ -f $1 ]] && exec 3<> "$1"' writable_by "$2" 2>/dev/null
}

# made_for_all <folder> <path...>: fails unless each path (made by the programs) is there with the site's
# group and the bits of the folder it is in: a folder with the setgid bit.
made_for_all() {
  local folder=$1 path mode want
  shift
  for path in "$@"; do
    [[ -e $folder/$path ]] || fail "$path was not made"
    want=$(stat -c %a "$(dirname "$folder/$path")")
    [[ -d $folder/$path ]] || want=$(printf '%o' $((8#$want & 8#666)))
    mode=$(stat -c %a "$folder/$path")
    [[ $mode == "$want" ]] || fail "$path was made with mode $mode, not $want as its folder gives"
    [[ $(stat -c %g "$folder/$path") == "$site_group" ]] || fail "$path is not of the site's group"
  done
}

# lay_out_for_users <folder>: the programs of the build laid out in the folder as a site ships them, with
# the stand-in main program ($work/recorder), whose records of each start any user may make and which
# are that user's own.
chmod 1777 "$work/handed"
stand_in "$work/recorder"
lay_out_for_users() {
  install -m 755 "$work/recorder" "$1/BLG.EXE"
  install -m 755 "$BLG_BUILD/setup/firstrun" "$1/TAXORBIT.EXE"
  install -m 755 "$BLG_BUILD/signon/corvlan" "$1/CORVLAN.EXE"
  install -m 755 "$BLG_BUILD/import/taxfeed" "$1/TAXFEED.EXE"
  printf 'Brightledge Tax Planning System\r\n 94.\r\n0 \r\n' > "$1/BLG.VER"
}

# handovers_by <uid>: the count of starts of the main program by that user so far.
handovers_by() { find "$work/handed" -type f -user "$1" | wc -l; }

# run_as <uid> <umask> <folder> <input> <program> [argument...]: one program of the site run by that user in
# the folder (the site as the user's workstation sees it), the input typed; fails unless it reached the
# main program (a tail recorded by that user) without a sanitizer's report.
run_as() {
  local uid=$1 mask=$2 folder=$3 input=$4 before
  shift 4
  before=$(handovers_by "$uid")
  printf "$input" > "$work/user_input"
  (cd "$folder" && as_user "$uid" "$mask" env DONTCLRKEYBUF=1 COMSPEC="$users_comspec" \
    timeout -k 5 60 "$@" < "$work/user_input" > /dev/null 2> "$work/user_errors")
  local status=$?
  no_sanitizer_report "user $uid: $*" "$work/user_errors"
  [[ $(handovers_by "$uid") -gt $before ]] ||
    fail "user $uid, umask $mask: $* in $folder did not reach the main program (exit $status): $(cat "$work/user_errors")"
}

# users_share_site <umask> <disk> <folder of each user...>: the life of a fresh site that the users share,
# each user through its own folder (its workstation's view of <disk>, the site on the server's disk),
# every user with the umask given: the launcher's first start by the first user, every user's first
# sign-on, an import by the second user, each taxpayer file then opened for writing by the others, and
# a second import by the third user over the second one's taxpayer files.
users_share_site() {
  local mask=$1 disk=$2 uid file i
  shift 2
  local folders=("$@")
  forget_handovers
  run_as "${site_users[0]}" "$mask" "${folders[0]}" 'yy' ./TAXORBIT.EXE
  [[ ! -e $disk/BLG.EXE ]] && cmp -s "$disk/TAXORBIT.EXE" "$work/recorder" || fail "umask $mask: the launcher's first start did not put the main program in place"
  for i in 0 1 2; do
    uid=${site_users[i]}
    run_as "$uid" "$mask" "${folders[i]}" "U$uid\\ry\\rsite user\\ry\\r" ./CORVLAN.EXE
  done
  [[ $(stat -c %s "$disk/SYS/USERID.FIL") == $((3 * 52)) ]] || fail "umask $mask: the register does not hold the three users"
  cp "$BLG_SOURCE"/tools/site/samples/*.INT "$disk/" && written_a_while_ago "$disk"/*.INT
  run_as "${site_users[1]}" "$mask" "${folders[1]}" '' ./TAXFEED.EXE
  ! ls "$disk" | grep -qi '\.int$' || fail "umask $mask: client files were left: $(ls "$disk")"
  made_for_all "$disk" TFG.FIL SYS SYS/USERID.FIL DATA DATA/SMITHJ.TXP DATA/GARCIAM.TXP \
    "U${site_users[0]}/INUSE.LOK" "U${site_users[1]}/INUSE.LOK" "U${site_users[2]}/INUSE.LOK"
  for i in 0 2; do
    for file in DATA/SMITHJ.TXP DATA/GARCIAM.TXP TFG.FIL SYS/USERID.FIL; do
      writable_by "${site_users[i]}" "${folders[i]}/$file" ||
        fail "umask $mask: user ${site_users[i]} cannot open $file for writing"
    done
  done
  cp "$BLG_SOURCE"/tools/site/samples/*.INT "$disk/" && written_a_while_ago "$disk"/*.INT
  run_as "${site_users[2]}" "$mask" "${folders[2]}" '' ./TAXFEED.EXE
  ! ls "$disk" | grep -qi '\.int$' || fail "umask $mask: the second import left client files: $(ls "$disk")"
  [[ $(ls "$disk/DATA") == $'GARCIAM.TXP\nSMITHJ.TXP' ]] || fail "umask $mask: DATA holds $(ls "$disk/DATA")"
}
