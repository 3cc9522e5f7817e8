#!/usr/bin/env python3
"""What the screens send to a real terminal, key by key: the bytes the program writes to an
80x25 pseudo-terminal for its first screen, a highlight move, a tick in the country list and a
page turn, each taken once the program has answered the key and then been quiet for a while.
Several programs are given the same keys one after the other, to compare builds side by side.

  bench/terminal_traffic.py [--data DIR] PROGRAM [PROGRAM ...]

DIR is the data set's folder (default: the bundled sample, which has more than one page of
countries). Reports the bytes of each step for each program."""
import argparse
import fcntl
import os
import pty
import select
import struct
import subprocess
import sys
import termios
import time

FIRST = 5.0  # seconds a step may wait for the first byte of the program's answer
QUIET = 0.4  # seconds without output after it that end a step
STEPS = [
    ("first screen", None),
    ("Enter: Output a Subset", b"\r"),
    ("Enter: Select Countries", b"\r"),
    ("Down: highlight move", b"\x1b[B"),
    ("Enter: tick", b"\r"),
    ("Enter: untick", b"\r"),
    ("End: highlight to Next Page", b"\x1b[F"),
    ("Enter: page turn", b"\r"),
]
LEAVE = [b"\x1b", b"\x1b", b"\x1b[A", b"\r"]  # back out of the list and Exit


def take(fd, quiet):
    """Everything the program writes until it is quiet for `quiet` seconds once it has begun
    (waiting up to FIRST seconds for it to begin, so that a slow start is not taken as
    silence)."""
    got = b""
    while True:
        ready, _, _ = select.select([fd], [], [], quiet if got else max(quiet, FIRST))
        if not ready:
            return got
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return got
        if not chunk:
            return got
        got += chunk


def measure(program, data):
    controller, terminal = pty.openpty()
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    env = dict(os.environ, TERM="xterm", LANG="C.UTF-8", LC_ALL="C.UTF-8")
    child = subprocess.Popen([program], cwd=data, stdin=terminal, stdout=terminal,
                             stderr=terminal, env=env, start_new_session=True)
    os.close(terminal)
    sizes = []
    for _, key in STEPS:
        if key is not None:
            os.write(controller, key)
        sizes.append(len(take(controller, QUIET)))
    for key in LEAVE:
        os.write(controller, key)
        take(controller, 0.2)
    try:
        child.wait(timeout=5)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
    os.close(controller)
    return sizes


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(here, "sample"))
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    results = [measure(os.path.abspath(p), args.data) for p in args.programs]
    print("bytes sent to an 80x25 terminal, key by key")
    print("  %-30s" % "" + "".join(" %12s" % ("program %d" % (i + 1)) for i in range(len(results))))
    for k, (name, _) in enumerate(STEPS):
        print("  %-30s" % name + "".join(" %12d" % r[k] for r in results))
    for i, program in enumerate(args.programs):
        print("  program %d: %s" % (i + 1, program))


if __name__ == "__main__":
    sys.exit(main())
