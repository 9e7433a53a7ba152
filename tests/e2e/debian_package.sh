#!/usr/bin/env bash
# The Debian package as scripts/package builds it: lintian passes it with its overrides explained, it
# holds every program and manual page, the pages render without a warning, and unpacked into a
# scratch root (the machine's package database untouched) its lay-out command lays out a product
# directory from the unpacked programs, in which a scripted sign-on of a new user reaches the
# stand-in main program.
set -u
for command in dpkg-deb lintian scdoc man; do
  command -v "$command" >/dev/null || { echo "$command is not installed"; exit 77; }
done
source "$(dirname "$0")/lib/tmux.sh"
source "$(dirname "$0")/lib/register.sh"
: "${BLG_SOURCE:?}"

# The Release build beside the other tests on a few cores.
CMAKE_BUILD_PARALLEL_LEVEL=4 "$BLG_SOURCE/scripts/package" > "$work/package.log" 2>&1 || fail "scripts/package failed: $(tail -20 "$work/package.log")"
debs=("$BLG_SOURCE"/build/package/*.deb)
[ ${#debs[@]} = 1 ] || fail "build/package holds not one package: ${debs[*]}"
deb=${debs[0]}
[[ $(basename "$deb") == "brightledge_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb" ]] ||
  fail "the package is not named <package>_<version>_<architecture>.deb: $deb"
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libc6* && $depends == *libstdc++6* && $depends == *libtinfo6* ]] || fail "Depends lacks the programs' libraries: $depends"

# No error or warning; every override is used and follows the comment that gives its reason.
lintian --fail-on error,warning --display-info --show-overrides "$deb" > "$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
root="$work/root"
dpkg-deb -x "$deb" "$root" || fail "the package does not unpack"
overrides="$root/usr/share/lintian/overrides/brightledge"
awk '/^#/ { reason = 1; next } /^$/ { reason = 0; next } !reason { print "no reason given for: " $0; bad = 1 }
     END { exit bad }' "$overrides" || fail "an override without its reason"
[ "$(grep -c '^O: ' "$work/lintian")" = "$(grep -c '^[^#]' "$overrides")" ] ||
  fail "an override lintian no longer needs: $(cat "$work/lintian")"

# What a site needs, each where Debian's policy puts it.
dpkg-deb -c "$deb" | awk '{ print substr($1, 1, 10), $NF }' > "$work/contents"
for entry in \
  "-rwxr-xr-x ./usr/lib/brightledge/corvlan" "-rwxr-xr-x ./usr/lib/brightledge/firstrun" \
  "-rwxr-xr-x ./usr/lib/brightledge/taxfeed" "-rwxr-xr-x ./usr/lib/brightledge/mainstub" \
  "-rwxr-xr-x ./usr/lib/brightledge/command.com" "-rwxr-xr-x ./usr/sbin/brightledge-lay-out-site" \
  "-rw-r--r-- ./usr/share/man/man1/corvlan.1.gz" "-rw-r--r-- ./usr/share/man/man1/firstrun.1.gz" \
  "-rw-r--r-- ./usr/share/man/man1/taxfeed.1.gz" "-rw-r--r-- ./usr/share/man/man8/brightledge-lay-out-site.8.gz" \
  "-rw-r--r-- ./usr/share/doc/brightledge/copyright" "-rw-r--r-- ./usr/share/doc/brightledge/changelog.gz" \
  "-rw-r--r-- ./usr/share/brightledge/samples/SMITHJ.INT"; do
  grep -qxF -- "$entry" "$work/contents" || fail "the package lacks $entry: $(cat "$work/contents")"
done
! grep -E '^-.* \./usr/(bin|sbin)/' "$work/contents" | grep -v brightledge-lay-out-site ||
  fail "a program on PATH beside the lay-out command"

for page in "$root"/usr/share/man/man*/*.gz; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" > "$work/page" 2> "$work/warnings" ||
    fail "$page does not render: $(cat "$work/warnings")"
  [ ! -s "$work/warnings" ] || fail "$page renders with warnings: $(cat "$work/warnings")"
  grep -q '^NAME' "$work/page" || fail "$page renders without its NAME"
done

site="$work/site"
programs="$root/usr/lib/brightledge"
"$root/usr/sbin/brightledge-lay-out-site" --samples "$site" > /dev/null || fail "the lay-out command failed"
for placed in mainstub:BLG.EXE firstrun:TAXORBIT.EXE corvlan:CORVLAN.EXE taxfeed:TAXFEED.EXE command.com:COMMAND.COM; do
  cmp -s "$programs/${placed%%:*}" "$site/${placed#*:}" || fail "${placed#*:} is not the unpacked ${placed%%:*}"
done
[ -f "$site/SMITHJ.INT" ] || fail "--samples put no client file into the site"

# The sign-on's input scripted: the stand-in main program, at the end of it, has the site laid out
# and waits for its key, so that the input ends there, which ends it with 1. Neither PATH nor COMSPEC
# leads to the command processor, which the programs find beside them in the site.
(cd "$site" && exec env -i PATH=/usr/bin:/bin HOME="$work" TERM=dumb DONTCLRKEYBUF=1 timeout -k 5 20 \
  ./CORVLAN.EXE < <(printf 'ann\ry\rAnn\ry\r') > "$work/out" 2> "$work/err")
rc=$?
[ $rc = 1 ] || fail "the chain ended with $rc, not in the stand-in: $(cat "$work/err")"
register_record ANN ANN > "$work/expected"
cmp -s "$work/expected" "$site/SYS/USERID.FIL" || fail "the register is not the new user: $(od -c "$site/SYS/USERID.FIL")"
cmp -s "$programs/mainstub" "$site/TAXORBIT.EXE" && [ ! -e "$site/BLG.EXE" ] ||
  fail "the launcher did not put the main program in place: $(ls "$site")"

# The stand-in, now TAXORBIT.EXE, shows on a terminal what the sign-on hands it.
session=site
tmux -L "$server" -u -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$site" \
  "env -i PATH=/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 HOME=$work ./CORVLAN.EXE; sleep 600"
wait_for_text "Enter User's ID"
keys ann Enter
wait_for_text "Command tail: [·ANN······*]"
wait_for_text "1. ANN      ANN"
echo "package: lintian clean, contents and pages checked, a site laid out from it signs on a new user"
