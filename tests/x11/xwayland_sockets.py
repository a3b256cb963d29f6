#!/usr/bin/env python3
"""Opens the listening sockets of an X display for a compositor that starts Xwayland on sockets it
is handed, then runs the compositor with them as file descriptors 3 and 4:
    xwayland_sockets.py DISPLAY-NUMBER COMMAND [ARGUMENTS...]
The display's lock file names this process (the compositor, after exec); the caller removes the
socket and the lock file when the compositor has ended."""
import os
import socket
import sys

number = int(sys.argv[1])
path = f"/tmp/.X11-unix/X{number}"
os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
lock = os.open(f"/tmp/.X{number}-lock", os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
os.write(lock, f"{os.getpid():10d}\n".encode())
os.close(lock)
sockets = []
for address in (path, "\0" + path):  # the file and the abstract name, as an X server listens
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(address)
    listener.listen(64)
    sockets.append(listener)
for wanted, listener in zip((3, 4), sockets):
    os.dup2(listener.fileno(), wanted)
    os.set_inheritable(wanted, True)
os.execvp(sys.argv[2], sys.argv[2:])
