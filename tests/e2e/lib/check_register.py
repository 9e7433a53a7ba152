"""The user register on the server's disk after many sign-ons at once, against the command tails the
stand-in main program recorded: every record whole, the known users OLDnn in their places, each new
user NEWnn at most once, every handed-over user in the register, no register lock left behind.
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
    tail = open(os.path.join(tails_dir, name)).read()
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
if sys_dir and dos_entry(sys_dir, "USERLOCK.LOK"):
    faults.append("a register lock was left behind")

print("%d handed over; register: %d records, %d of %d new users, handed over but missing: %d"
      % (len(handed), len(ids), len(set(new_in_register)), new_count, len(missing)))
for fault in faults:
    print("  " + fault)
sys.exit(1 if faults else 0)
