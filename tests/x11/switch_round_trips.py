#!/usr/bin/env python3
"""Counts the X server replies that each switch waits for after its delay, from an strace log.

A switch runs on a thread of its own that first sleeps what is left of its 50 ms (40 to 50 ms);
every reply it then waits for is one read from the server on that thread: a recvmsg whose data
starts as a reply does (1), not as an event. Prints one count per switch thread.

    strace -f -e trace=clock_nanosleep,recvmsg -o LOG HARNESS ...
    tests/x11/switch_round_trips.py LOG
"""
import re
import sys

DELAY = re.compile(r"^(\d+) +clock_nanosleep\(.*\{tv_sec=0, tv_nsec=(?:4\d|50)\d{6}\}")
READ = re.compile(r"^(\d+) +(?:<\.\.\. )?recvmsg(?:\(| resumed>).*iov_base=\"\\(?:1(?![0-7])|001).*\) = (\d+)$")


def main():
    counts = {}  # switch thread -> replies read after its delay
    with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
        for line in log:
            delay = DELAY.match(line)
            if delay:
                counts.setdefault(delay.group(1), 0)
                continue
            read = READ.match(line)
            if read and read.group(1) in counts and int(read.group(2)) > 0:
                counts[read.group(1)] += 1
    for count in counts.values():
        print(count)


if __name__ == "__main__":
    main()
