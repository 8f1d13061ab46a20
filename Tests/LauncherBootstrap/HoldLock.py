"""Holds an exclusive flock on a file for the bootstrap's mutex tests.

    HoldLock.py PATH

Prints "held" once the lock is taken; on a line "release" on standard input it lets go and
prints "released"; it ends at the end of its input.
"""
import fcntl
import sys

with open(sys.argv[1], "a+") as f:
    fcntl.flock(f, fcntl.LOCK_EX)
    print("held", flush=True)
    for line in sys.stdin:
        if line.strip() == "release":
            fcntl.flock(f, fcntl.LOCK_UN)
            print("released", flush=True)
