#!/usr/bin/env python3
"""Bytes and writes the program sends to its terminal, frame by frame.

Runs the program under strace on a pseudo-terminal of 80 x 25, types a few
keys and reports, for each key, how many write() calls reached the terminal
and how many bytes they carried. A frame ends when the program is back
waiting for input with nothing left to show.

Usage: screen-bytes.py BUILD_DIR
"""

import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import sys
import tempfile
import termios
import time

STEPS = [
    ("first screen", b""),
    ("marker move (space)", b" "),
    ("marker move back (b)", b"b"),
    ("redraw after d", b"d"),
    ("change prompt (c)", b"c"),
    ("typed character at the prompt", b"7"),
    ("Enter: the main screen again", b"\r"),
    ("new loan, six replies typed ahead", b"n\r1-2024\r12000\r2000\r12\r12\r"),
    ("amortization page (a)", b"a"),
    ("Enter: the main screen again", b"\r"),
    ("graph (g)", b"g"),
    ("Enter: the main screen again", b"\r"),
    ("help page (h)", b"h"),
    ("0 Enter: the main screen again", b"0\r"),
    ("plan screen (p)", b"p"),
    ("plan marker move (space)", b" "),
    ("plan change prompt (c)", b"c"),
    ("plan value typed, Enter", b"3\r"),
    ("plan monthly extra prompt", b"4c"),
    ("plan monthly extra 200, Enter", b"200\r"),
    ("Enter: the main screen again", b"\r"),
]


def children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(p) for p in f.read().split()]
    except OSError:
        return []


def waiting_for_input(pid):
    """Blocked in poll() without a timeout, or in read() on fd 0."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return False
    if len(fields) < 4:
        return False
    number, fd, _, timeout = fields[:4]
    if number == "7":
        return timeout in ("0xffffffff", "0xffffffffffffffff")
    if number == "0":
        return fd == "0x0"
    return False


def drain(master, timeout):
    got = b""
    while True:
        ready, _, _ = select.select([master], [], [], timeout)
        if not ready:
            return got
        try:
            chunk = os.read(master, 65536)
        except OSError:
            return got
        if not chunk:
            return got
        got += chunk


def settle(master, pid, deadline=10.0):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        drain(master, 0.005)
        if waiting_for_input(pid):
            if not drain(master, 0.05) and waiting_for_input(pid):
                return True
    return False


WRITE = re.compile(r"^\d+\s+write\(1, .*\)\s+=\s+(\d+)$")


def frame_writes(log_path, seen):
    with open(log_path) as f:
        lines = f.read().splitlines()
    sizes = []
    for line in lines[seen:]:
        match = WRITE.match(line)
        if match:
            sizes.append(int(match.group(1)))
    return sizes, len(lines)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.join(sys.argv[1], "tallyvista")
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    log = tempfile.NamedTemporaryFile(prefix="screen-bytes.", suffix=".log", delete=False)
    log.close()

    def as_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    env = dict(os.environ, TERM="xterm")
    tracer = subprocess.Popen(
        ["strace", "-f", "-qq", "-s", "0", "-e", "trace=write", "-e", "signal=none",
         "-o", log.name, binary],
        stdin=slave, stdout=slave, stderr=slave, preexec_fn=as_terminal, env=env)
    os.close(slave)
    program = 0
    real_binary = os.path.realpath(binary)
    for _ in range(5000):
        for pid in children(tracer.pid):
            try:
                if os.readlink(f"/proc/{pid}/exe") == real_binary:
                    program = pid
            except OSError:
                pass
        if program:
            break
        time.sleep(0.001)
    if not program:
        print("the program did not start", file=sys.stderr)
        return 1

    seen = 0
    print(f"{'frame':34} {'writes':>6} {'bytes':>7}")
    for name, keys in STEPS:
        if keys:
            os.write(master, keys)
        if not settle(master, program):
            print(f"{name}: did not settle", file=sys.stderr)
            return 1
        sizes, seen = frame_writes(log.name, seen)
        print(f"{name:34} {len(sizes):6d} {sum(sizes):7d}")

    os.write(master, b"e")
    settle(master, program)
    os.write(master, b"y\r")
    drain(master, 0.2)
    tracer.wait(timeout=10)
    os.unlink(log.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
