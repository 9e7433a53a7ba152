"""The workstation's link to the SFTP server, as ssh's ProxyCommand: it carries the bytes both ways
until the sign-on has saved the user and let go of the register lock, and goes down at the next
request after that, so that the start of the main program is the first step to meet a lost share.

cut_link.py <port> <product directory on the server's disk> <user ID>"""
import os
import select
import socket
import sys

port, site, user = int(sys.argv[1]), sys.argv[2], sys.argv[3].upper()


def entry(folder, name):
    """The entry of that name in the folder, case-blind as DOS names are; None when there is none."""
    try:
        for found in os.listdir(folder):
            if found.upper() == name:
                return os.path.join(folder, found)
    except OSError:
        pass
    return None


def saved_and_released():
    sys_folder = entry(site, "SYS")
    register = sys_folder and entry(sys_folder, "USERID.FIL")
    if not register or entry(sys_folder, "USERLOCK.LOK"):
        return False
    with open(register, "rb") as f:
        data = f.read()
    for at in range(0, len(data) - 51, 52):
        record = data[at:at + 52]
        if record[1:1 + record[0]].decode("latin-1").strip().upper() == user:
            return record[50] == 1
    return False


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
        if not data or saved_and_released():
            break
        server.sendall(data)
