"""The workstation's link to the SFTP server, as ssh's ProxyCommand: it carries the bytes both ways
until a step of a program is done on the server's disk, and goes down at the next request after
that, so that the step after it (the start of the main program) is the first to meet a lost share.

cut_link.py <port> <folder on the server's disk> saved <user ID>
    the sign-on has saved the user (the register holds the user as active) and let go of the lock
cut_link.py <port> <folder on the server's disk> gone <file name>
    the file is no longer in the folder (the launcher has put the main program in its place)"""
import os
import select
import socket
import sys

port, folder, step, name = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4].upper()


def entry(where, wanted):
    """The entry of that name in the folder, case-blind as DOS names are; None when there is none."""
    try:
        for found in os.listdir(where):
            if found.upper() == wanted:
                return os.path.join(where, found)
    except OSError:
        pass
    return None


def saved():
    sys_folder = entry(folder, "SYS")
    register = sys_folder and entry(sys_folder, "USERID.FIL")
    if not register or entry(sys_folder, "USERLOCK.LOK"):
        return False
    with open(register, "rb") as f:
        data = f.read()
    for at in range(0, len(data) - 51, 52):
        record = data[at:at + 52]
        if record[1:1 + record[0]].decode("latin-1").strip().upper() == name:
            return record[50] == 1
    return False


done = {"saved": saved, "gone": lambda: entry(folder, name) is None}[step]

server = socket.create_connection(("127.0.0.1", port))
while True:
    ready, _, _ = select.select([0, server], [], [])
    if server in ready:
        data = server.recv(65536)
        if not data:
            break
        os.write(1, data)
    if 0 in ready:
        data = os.read(0, 65536)
        if not data or done():
            break
        server.sendall(data)
