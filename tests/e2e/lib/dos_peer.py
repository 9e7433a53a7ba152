"""A workstation that runs the sign-on program of the DOS era: up to eleven attempts, a second
apart, to create the register lock; once it has it, it holds it as long as a search takes and
deletes it. Exits 0 when it had the lock, 1 when it gave up.
    dos_peer.py <site folder>"""
import os
import sys
import time

lock = os.path.join(sys.argv[1], "SYS", "USERLOCK.LOK")
for attempt in range(11):
    try:
        os.close(os.open(lock, os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o644))
    except OSError:  # exists; over SFTP also "operation not permitted"
        time.sleep(1)
        continue
    time.sleep(0.03)
    os.unlink(lock)
    sys.exit(0)
sys.exit(1)
