#!/usr/bin/env python3
"""Opens the listening sockets of a free X display, the first from FIRST-DISPLAY-NUMBER on, for a
compositor that starts Xwayland on sockets it is handed, then runs the compositor with them as file
descriptors 3 and 4, each "{display}" in its arguments replaced by the display's name (":N"):
    xwayland_sockets.py FIRST-DISPLAY-NUMBER COMMAND [ARGUMENTS...]
The display's lock file names this process (the compositor, after exec); the caller removes the
socket and the lock file when the compositor has ended."""
import os
import socket
import sys


def claim(number):
    """The display's listening sockets, with its lock file made; None where another server has it."""
    try:
        # Made or refused at once: a server that starts beside us takes the number or leaves it.
        lock = os.open(f"/tmp/.X{number}-lock", os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
    except FileExistsError:
        return None
    os.write(lock, f"{os.getpid():10d}\n".encode())
    os.close(lock)
    path = f"/tmp/.X11-unix/X{number}"
    sockets = []
    try:
        if os.path.exists(path):  # a server without a lock file
            raise FileExistsError(path)
        for address in (path, "\0" + path):  # the file and the abstract name, as an X server listens
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            sockets.append(listener)
            listener.bind(address)
            listener.listen(64)
    except OSError:
        for listener in sockets:
            listener.close()
        if len(sockets) == 2:  # the abstract name was taken: the file is ours
            os.unlink(path)
        os.unlink(f"/tmp/.X{number}-lock")
        return None
    return sockets


os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
first = number = int(sys.argv[1])
while (sockets := claim(number)) is None:
    number += 1
    if number == first + 100:
        sys.exit(f"no free X display from :{first} on")
for wanted, listener in zip((3, 4), sockets):
    os.dup2(listener.fileno(), wanted)
    os.set_inheritable(wanted, True)
arguments = [argument.replace("{display}", f":{number}") for argument in sys.argv[2:]]
os.execvp(arguments[0], arguments)
