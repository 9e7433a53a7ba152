"""The user register on the server's disk after many sign-ons at once, against the command tails the
stand-in main program recorded (stand_in.sh): every record whole, the known users OLDnn in their places, each new
user NEWnn at most once, every handed-over user in the register, nothing but the register left in
SYS (no lock, nothing of a take-over).
Prints what it found; exits 1 on any fault.
    check_register.py <site> <tails folder> <new users> <known users>"""
import os
import sys

site, tails_dir, new_count, known_count = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])


def dos_entry(folder, name):
    """The entry of the folder whose name is the DOS name, in whatever case it was written."""
    for entry in os.listdir(folder):
        if entry.upper() == name.upper():
            return os.path.join(folder, entry)
    return None


faults = []
handed = []
for name in os.listdir(tails_dir):
    # The stand-in's arguments, each ended by a zero byte; the tail is one of them.
    tail = " ".join(open(os.path.join(tails_dir, name)).read().split("\0")[:-1])
    # Through the launcher, the main program gets the launcher's own tail, which starts with a blank.
    if tail.startswith(" "):
        tail = tail[1:]
    if not tail.endswith(" *") or len(tail) != 10:
        faults.append("a command tail not as built: %r" % tail)
    handed.append(tail[:8].rstrip())

sys_dir = dos_entry(site, "SYS")
register = dos_entry(sys_dir, "USERID.FIL") if sys_dir else None
data = open(register, "rb").read() if register else b""
if len(data) % 52:
    faults.append("the register ends in a piece of %d bytes" % (len(data) % 52))
ids = []
for n in range(len(data) // 52):
    r = data[n * 52:(n + 1) * 52]
    whole = (r[0] == 8 and r[9:10] == b" " and r[10] == 30 and r[41:49] == b" " * 8 and r[49:50] == b" "
             and r[51:52] == b" ")
    uid = r[1:9].decode("latin-1").rstrip()
    if not whole:
        faults.append("record %d damaged: %r" % (n + 1, r))
        continue
    name = r[11:41].decode("latin-1").rstrip()
    want = ("KNOWN USER " if uid.startswith("OLD") else "NEW USER ") + uid[3:]
    if name != want:
        faults.append("record %d: name %r for %r" % (n + 1, name, uid))
    if n < known_count and uid != "OLD%02d" % (n + 1):
        faults.append("known user moved: record %d is %r" % (n + 1, uid))
    ids.append(uid)

twice = sorted({u for u in ids if ids.count(u) > 1})
missing = sorted(u for u in handed if u not in ids)
new_in_register = [u for u in ids if u.startswith("NEW")]
if twice:
    faults.append("in the register more than once: %s" % " ".join(twice))
if missing:
    faults.append("handed over but not in the register: %s" % " ".join(missing))
# A FUSE client keeps a file deleted while open under a hidden name until it is closed: the lock,
# read by one sign-on as another deletes it. The client, not the programs, takes it away.
left = sorted(e for e in os.listdir(sys_dir)
              if e.upper() != "USERID.FIL" and not e.startswith(".fuse_hidden")) if sys_dir else []
if left:
    faults.append("left behind in SYS: %s" % " ".join(left))

print("%d handed over; register: %d records, %d of %d new users, handed over but missing: %d"
      % (len(handed), len(ids), len(set(new_in_register)), new_count, len(missing)))
for fault in faults:
    print("  " + fault)
sys.exit(1 if faults else 0)
