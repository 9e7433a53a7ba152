# Shared by the real-terminal tests: tmux servers of the test's own (-L), gone at exit with $work
# (work.sh); the screen of $session on $server read, typed at and waited for.
command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/work.sh"

servers=()
session=none
# end_programs <server>: what the panes' shells still run is ended while its terminal is there. Ended by
# the terminal's hang-up instead, a sanitizer build's leak check at exit can meet the stop and continue
# signals the kernel sends an orphaned process group, and then spins for ever.
end_programs() {
  local pane programs=()
  for pane in $(tmux -L "$1" list-panes -a -F '#{pane_pid}' 2>/dev/null); do
    programs+=($(pgrep -P "$pane" || true))
  done
  [ ${#programs[@]} -gt 0 ] || return 0
  kill -TERM "${programs[@]}" 2>/dev/null || true
  local program alive
  for _ in $(seq 50); do
    alive=0
    for program in "${programs[@]}"; do kill -0 "$program" 2>/dev/null && alive=1; done
    [ "$alive" = 1 ] || return 0
    sleep 0.1
  done
}

cleanup() {
  # The server leaves its socket behind.
  for name in "${servers[@]}"; do
    end_programs "$name"
    tmux -L "$name" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$name"
  done
  remove_work
}
trap cleanup EXIT

# use_server <name>: tmux commands go to a server of that name from now on. Starting a session on a
# server that is going away races with its exit: a test keeps its server up (a session per run) or
# takes a fresh one for each run.
use_server() {
  server="blg-$1-$$"
  servers+=("$server")
}
use_server "$(basename "$0" .sh)"

screen() { tmux -L "$server" capture-pane -p -t "$session" "$@"; }
keys() { tmux -L "$server" send-keys -t "$session" "$@"; }
shows() { screen | grep -qF -- "$1"; }

show_screen() {
  echo "--- screen:"
  screen 2>/dev/null || true
}
failure_shows+=(show_screen)

# wait_for <condition> [seconds]: until the shell condition holds (15 s unless told).
wait_for() {
  local tries=$(( ${2:-15} * 10 ))
  for _ in $(seq "$tries"); do
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# wait_for_text <text> [seconds]: until the screen shows the text.
wait_for_text() { wait_for "shows $(printf '%q' "$1")" "${2:-15}" || fail "the screen never showed: $1"; }
