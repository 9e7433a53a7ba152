# Shared by the tests on real file servers: the test runs again inside network, mount and process
# namespaces of its own, where an SFTP server (sshd) and an SMB server (smbd) listen on the namespace's
# own loopback and export one folder, $exported, on the server's disk; each "workstation" is a FUSE
# mount of its own of that folder (sshfs with its caches off, or smbnetfs). Every server, mount and
# program of the test ends with it: the namespaces go when the test's shell, their first process, ends.
# Needs root; without it, or without a package or kernel feature, the test says why and exits 77.
: "${BLG_BUILD:?}" "${BLG_SOURCE:?}"
export LC_ALL=C

skip() { echo "skipped: $*"; exit 77; }

if [[ -z ${BLG_SHARES_INSIDE:-} ]]; then
  [[ $(id -u) == 0 ]] || skip "needs root, to start file servers and mounts in namespaces of the test's own"
  PATH="$PATH:/usr/sbin:/sbin"
  for tool in unshare ip sshd ssh ssh-keygen sshfs smbd smbpasswd smbnetfs fusermount3 python3; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/deps installs it)"
  done
  [[ -c /dev/fuse ]] || skip "no /dev/fuse: the kernel has no FUSE"
  unshare --net --mount --pid --fork true 2>/dev/null || skip "this kernel or sandbox refuses new namespaces"
  # --kill-child: a test killed from outside takes its namespaces, and with them everything, along.
  BLG_SHARES_INSIDE=$$ exec unshare --net --mount --pid --fork --kill-child --mount-proc \
    --propagation private bash "$0" "$@"
fi

PATH="$PATH:/usr/sbin:/sbin"
# $work, fail, wait_for and a tmux server of the test's own, for the tests that read a screen.
source "$(dirname "${BASH_SOURCE[0]}")/tmux.sh"
source "$(dirname "${BASH_SOURCE[0]}")/register.sh"
source "$(dirname "${BASH_SOURCE[0]}")/stand_in.sh"
# Inside, this shell is process 1: the tmux server is named after the test's pid outside.
servers=()
use_server "$(basename "$0" .sh)-$BLG_SHARES_INSIDE"
ip link set lo up || skip "no loopback in the network namespace"
# sshd's privilege separation folder and Samba's sockets, in this namespace only.
mount -t tmpfs -o mode=755 rig-run /run || skip "cannot mount in the mount namespace"
exported="$work/export"
mkdir -p "$exported" "$work/ws"

# The mounts go first, so that nothing below $work is reached through a server that may be gone.
mounts=()
shares_cleanup() {
  local point
  cd /
  for point in "${mounts[@]}"; do fusermount3 -uz "$point" 2>/dev/null; done
  cleanup
}
trap shares_cleanup EXIT

listening() { ss -Hltn "sport = :$1" | grep -q .; }

# --- SFTP: sshd with its built-in SFTP server, keys of its own, root's logins by key only. -----------
sftp_port=2222
start_sftp_server() {
  local dir="$work/sftp"
  # start_sftp_server <round trip ms>: the server logs every request it gets (sftp_requests_since),
  # and listens behind a relay that holds the mounts' traffic for that round trip (none for 0).
  local round_trip=${1-} subsystem=internal-sftp
  if [[ -n $round_trip ]]; then
    subsystem=$(logged_sftp_subsystem "$dir")
    [[ $round_trip == 0 ]] || local sftp_port=$((sftp_port + 1))
  fi
  mkdir -p "$dir" /run/sshd
  ssh-keygen -q -t ed25519 -N '' -f "$dir/host_key"
  ssh-keygen -q -t ed25519 -N '' -f "$dir/client_key"
  cp "$dir/client_key.pub" "$dir/authorized_keys"
  cat > "$dir/sshd_config" <<CONFIG
ListenAddress 127.0.0.1:$sftp_port
HostKey $dir/host_key
PidFile $dir/sshd.pid
AuthorizedKeysFile $dir/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
MaxStartups 100
MaxSessions 100
Subsystem sftp $subsystem
LogLevel ERROR
CONFIG
  "$(command -v sshd)" -f "$dir/sshd_config" -E "$dir/log" || fail "sshd did not start: $(cat "$dir/log")"
  wait_for "listening $sftp_port" || fail "sshd is not listening: $(cat "$dir/log")"
  [[ -z $round_trip || $round_trip == 0 ]] || start_relay $((sftp_port - 1)) "$sftp_port" "$round_trip"
}

# logged_sftp_subsystem <folder>: prints the subsystem command of a server that logs every request
# it gets, one log per connection ($work/sftp/requests.<pid>), each line stamped with the time it came.
logged_sftp_subsystem() {
  local server
  for server in /usr/lib/openssh/sftp-server /usr/libexec/openssh/sftp-server /usr/libexec/sftp-server; do
    [[ -x $server ]] && break
  done
  [[ -x $server ]] || skip "no sftp-server of OpenSSH found"
  mkdir -p "$1"
  cat > "$1/logged-sftp-server" <<SCRIPT
#!/bin/bash
exec $server -e -l DEBUG3 2> >(exec python3 -c 'import sys, time
for line in sys.stdin: print(f"{time.time():.6f} {line}", end="", flush=True)' > "$1/requests.\$\$")
SCRIPT
  chmod +x "$1/logged-sftp-server"
  echo "$1/logged-sftp-server"
}

# start_relay <port> <server port> <round trip ms>: a slow link from the port to the server's.
start_relay() {
  python3 "$BLG_SOURCE/tests/e2e/lib/relay.py" "$1" "$2" "$3" &
  wait_for "listening $1" || fail "the relay is not listening on $1"
}

# sftp_mark: prints this moment, for sftp_requests_since.
sftp_mark() { printf '%s\n' "$EPOCHREALTIME"; }

# sftp_requests_since <mark> [--kinds] [--lock]: prints the count of requests the server got since the
# mark: "requests=<n>", with --kinds the count of each kind, with --lock the register lock's holdings
# among them and the hand-over after the last (sftp_requests.py).
# A server started with a round trip (even 0) logs them.
sftp_requests_since() {
  local since=$1 until
  until=$(sftp_mark)
  shift
  compgen -G "$work/sftp/requests.*" > /dev/null || fail "the SFTP server logs no requests: start it with a round trip"
  python3 "$BLG_SOURCE/tests/e2e/lib/sftp_requests.py" "$since" "$until" "$@" "$work"/sftp/requests.*
}

# Every process of the SFTP server, the listener and one per connection, ends: the share is lost.
stop_sftp_server() {
  local listener pid
  listener=$(cat "$work/sftp/sshd.pid")
  for pid in $listener $(pgrep -P "$listener"); do kill -KILL "$pid" 2>/dev/null; done
}

# The mount options of a workstation on SFTP: every cache off, so that each mount sees another's
# changes at once.
sftp_options=(-o cache=no -o dir_cache=no -o attr_timeout=0 -o entry_timeout=0 -o negative_timeout=0)

# mount_sftp <name> [option...]: a workstation's own mount of the exported folder, with further sshfs
# options if given; its path goes to $share.
mount_sftp() {
  share="$work/ws/$1"
  mkdir -p "$share"
  sshfs "${sftp_login:-root}@127.0.0.1:$exported" "$share" -o port=$sftp_port "${sftp_options[@]}" "${@:2}" \
    -o ssh_command="ssh -F /dev/null -i $work/sftp/client_key -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o LogLevel=ERROR" \
    || fail "sshfs could not mount $1"
  mounts+=("$share")
}

# --- SMB: smbd of its own configuration, one user with a password, the folder as share "site". -------
smb_password=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
start_smb_server() {
  local dir="$work/smb" sub
  for sub in private lock state cache pid ncalrpc; do mkdir -p "$dir/$sub"; done
  cat > "$dir/smb.conf" <<CONFIG
[global]
server role = standalone server
interfaces = lo
bind interfaces only = yes
smb ports = 445
disable netbios = yes
private dir = $dir/private
lock directory = $dir/lock
state directory = $dir/state
cache directory = $dir/cache
pid directory = $dir/pid
ncalrpc dir = $dir/ncalrpc
passdb backend = tdbsam:$dir/private/passdb.tdb
log file = $dir/log
logging = file
load printers = no
printcap name = /dev/null
disable spoolss = yes
[site]
path = $exported
read only = no
force user = root
CONFIG
  printf '%s\n%s\n' "$smb_password" "$smb_password" | smbpasswd -c "$dir/smb.conf" -s -a root >/dev/null \
    || fail "smbpasswd could not add the share's user"
  smbd -s "$dir/smb.conf" -D || fail "smbd did not start"
  wait_for "listening 445" || fail "smbd is not listening: $(tail -5 "$dir/log")"
}

# Every process of the SMB server ends: the share is lost.
stop_smb_server() {
  local main pid
  main=$(cat "$work/smb/pid/smbd.pid")
  for pid in $main $(pgrep -P "$main"); do kill -KILL "$pid" 2>/dev/null; done
}

# mount_smb <name>: a workstation's own smbnetfs mount (a configuration and a home of its own); the
# path of the share on it goes to $share.
mount_smb() {
  local home="$work/smbhome/$1" point="$work/ws/$1"
  mkdir -p "$home/.smb" "$point"
  printf 'auth "root" "%s"\nsmb_query_browsers false\n' "$smb_password" > "$home/.smb/smbnetfs.conf"
  chmod 600 "$home/.smb/smbnetfs.conf"
  HOME="$home" smbnetfs "$point" -o "config=$home/.smb/smbnetfs.conf,log_file=$home/log" \
    || fail "smbnetfs could not mount $1"
  mounts+=("$point")
  share="$point/127.0.0.1/site"
  wait_for "[[ -d $share ]]" || fail "the share is not seen through smbnetfs $1"
}

# --- The programs ----------------------------------------------------------------------------------
corvlan="$BLG_BUILD/signon/corvlan"
firstrun="$BLG_BUILD/setup/firstrun"
taxfeed="$BLG_BUILD/import/taxfeed"
export COMSPEC="$BLG_BUILD/tools/command/command.com"
for program in "$corvlan" "$firstrun" "$taxfeed" "$COMSPEC"; do
  [[ -x $program ]] || { echo "no binary at $program"; exit 1; }
done
# Keys piped in before a start answer the prompts.
export DONTCLRKEYBUF=1
mkdir -p "$work/input" "$work/err"

# known_users <count>: a register of that many users OLDnn as an earlier sign-on left them (active
# flag cleared), with their own folders, on the server's disk.
known_users() {
  local i
  mkdir -p "$exported/SYS"
  for i in $(seq -f %02g 1 "$1"); do
    register_record "OLD$i" "KNOWN USER $i" 0
    mkdir -p "$exported/OLD$i"
  done > "$exported/SYS/UserID.Fil"
}

# sign_on <folder> <ID> <new|known> [command...]: one corvlan in the folder (a workstation's view of the
# site), in the background, answering for a new user or a known one, run by the command where one is
# given (as_user ...); its pid goes to $pids, its errors to $work/err/<n>.
pids=()
sign_ons=0
sign_on() {
  local folder=$1 input="$work/input/$sign_ons"
  if [[ $3 == new ]]; then printf '%s\ry\rnew user %s\ry\r' "$2" "${2:3}" > "$input"
  else printf '%s\r' "$2" > "$input"; fi
  (cd "$folder" && "${@:4}" timeout -k 5 60 "$corvlan" < "$input" > /dev/null 2> "$work/err/$sign_ons") &
  pids+=($!)
  sign_ons=$((sign_ons + 1))
}

# wait_sign_ons: waits for every sign-on started; the count of those that did not hand over goes to
# $failed. A sanitizer's report fails the test.
wait_sign_ons() {
  local pid
  failed=0
  for pid in "${pids[@]}"; do
    wait "$pid"
    [[ $? == "$kStandInExit" ]] || failed=$((failed + 1))
  done
  pids=()
  no_sanitizer_report "the sign-ons" "$work/err"/*
}

# dos_peer <folder>: a workstation of the DOS sign-on program after the register lock, in the
# background; wait_peers counts in $served those that had it.
peers=()
dos_peer() {
  python3 "$BLG_SOURCE/tests/e2e/lib/dos_peer.py" "$1" &
  peers+=($!)
}
wait_peers() {
  local pid
  served=0
  for pid in "${peers[@]}"; do wait "$pid" && served=$((served + 1)); done
  peers=()
}

# check_register <new count> <known count>: the register on the server's disk against the tails
# recorded: prints what it found, and is false unless every handed-over user is in the register once,
# whole, and no lock is left. The count of tails goes to $handed.
check_register() {
  handed=$(handovers)
  python3 "$BLG_SOURCE/tests/e2e/lib/check_register.py" "$exported" "$work/handed" "$1" "$2"
}

# mount_sftp_as <name> <user>: a workstation's mount as mount_sftp makes it, logged in as that user, and
# open to the workstation's local users (the mount is root's, the programs run as the user).
mount_sftp_as() {
  local sftp_login=$2
  mount_sftp "$1" -o allow_other
}
