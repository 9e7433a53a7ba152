# Shared by the real-terminal tests of the whole product: a fresh site laid out from an install of the
# build, and a tmux server of its own (80 x 25) to run the programs in.
source "$(dirname "${BASH_SOURCE[0]}")/tmux.sh"
: "${BLG_BUILD:?}" "${BLG_SOURCE:?}"

site="$work/site"
starts=0
show_site() {
  echo "--- site:"
  ls -la "$site" 2>/dev/null || true
}
failure_shows+=(show_site)

# lay_out_site: installs the build into $prefix and lays out $site with the sample client files.
lay_out_site() {
  install_build
  "$BLG_SOURCE/tools/site/lay-out-site" "$prefix/bin" "$site" --samples >/dev/null || fail "lay-out failed"
}

# start_in_site <command...>: a shell in the site with the programs' folder on PATH, running the command;
# the command's exit code goes to $work/exit. Each start has a session of its own (the earlier ones stay,
# so that the server never goes away between two starts).
start_in_site() {
  starts=$((starts + 1))
  session="site$starts"
  rm -f "$work/exit"
  tmux -L "$server" -u -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$site" \
    "env -i PATH=$work/prefix/bin:/usr/bin:/bin TERM=tmux-256color LANG=C.UTF-8 HOME=$work $* ; echo \$? > $work/exit; sleep 600"
}

# The stand-in main program's line for its command tail, blanks shown as middle dots.
expect_tail() { wait_for_text "Command tail: [$1]"; }

# add_new_user <id> <name>: at the sign-on program's ID prompt, a user the register does not hold yet,
# added with the name given.
add_new_user() {
  wait_for_text "Enter User's ID"
  keys "$1" Enter
  wait_for_text "Do you want to add a new user (Y or N)?"
  keys y Enter
  wait_for_text "User's Name.."
  keys "$2" Enter
  wait_for_text "Is this correct (Y or N)?"
  keys y Enter
}
