"""Counts the requests an SFTP server got, from its logs (sftp-server -l DEBUG3, each line stamped with
the time it came: see logged_sftp_subsystem in shares.sh). Every request gets one reply, which the
server logs as "request <n>: ..." (most replies as "request <n>: sent ..."); its kind is the word
its first line names.

  sftp_requests.py <from> <to> [--kinds] [--lock] <log...>

prints the count of requests between the two times (seconds since the epoch), and with --kinds the count
of each kind; with --lock also the holdings of the register lock among them (requests of that connection from its
creation to its removal, and how long each lasted) and the requests after the last removal (the hand-over),
with the time of that removal.
"""

import collections
import re
import sys

kRequest = re.compile(r"request (\d+): (\S+)")
kLock = "/SYS/USERLOCK.LOK"
kPathLines = {"open", "remove", "opendir", "lstat", "stat", "rename", "mkdir", "rmdir", "setstat", "realpath",
              "statvfs", "readlink", "symlink", "posix-rename", "hardlink"}


def requests(logs, start, end):
    """The requests between the times, in order: [time, kind, its first lines, reply, log]. A request
    is known by its number within its log; a reply the server does not log (statvfs) leaves it "".
    """
    found = []
    for log in logs:
        numbered = {}
        last = None
        with open(log, errors="replace") as lines:
            for line in lines:
                stamp, _, text = line.partition(" ")
                try:
                    when = float(stamp)
                except ValueError:
                    continue
                match = kRequest.search(text)
                if match:
                    number, kind = match.groups()
                    request = numbered.setdefault(number, [when, "?", "", "", log])
                    if kind == "sent":
                        request[3] = text
                    elif request[1] == "?":
                        request[1:3] = [kind, text]
                    last = request
                elif last and text.split(" ", 1)[0] in kPathLines:
                    # The line after a request's own names its path.
                    last[2] += text
        found += [request for request in numbered.values() if start <= request[0] < end]
    found.sort(key=lambda request: request[0])
    return found


def lock_figures(found):
    """Holdings of the lock (requests of that connection, seconds), in the order they ended; the
    requests of the connection after the last removal, and the time of that removal."""
    holdings = []
    taken = {}
    last_removal = None
    for index, (when, kind, detail, reply, log) in enumerate(found):
        if kind == "open" and kLock in detail and "CREATE" in detail and "sent handle" in reply:
            taken[log] = (index, when)
        elif kind == "remove" and kLock in detail and log in taken:
            start, since = taken.pop(log)
            holdings.append((sum(1 for request in found[start:index + 1] if request[4] == log), when - since))
            last_removal = (index, when, log)
    if not last_removal:
        return holdings, None
    index, when, log = last_removal
    return holdings, (sum(1 for request in found[index + 1:] if request[4] == log), when)


def main():
    arguments = sys.argv[1:]
    start, end = float(arguments.pop(0)), float(arguments.pop(0))
    kinds = "--kinds" in arguments
    lock = "--lock" in arguments
    logs = [argument for argument in arguments if not argument.startswith("--")]
    found = requests(logs, start, end)
    words = [f"requests={len(found)}"]
    if kinds:
        counts = collections.Counter(request[1] for request in found)
        words.append("kinds=" + ",".join(f"{kind}:{count}" for kind, count in counts.most_common()))
    if lock:
        holdings, after = lock_figures(found)
        words.append("holdings=" + "+".join(str(count) for count, _ in holdings))
        words.append("held=" + "+".join(f"{seconds:.3f}" for _, seconds in holdings))
        if after:
            words.append(f"handover={after[0]} removed={after[1]:.6f}")
    print(" ".join(words))


if __name__ == "__main__":
    main()
