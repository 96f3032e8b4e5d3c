#!/usr/bin/env python3
"""Compares what two builds of the error reporter send to the terminal, byte for byte.

Each build runs once per error code and TERM in a pseudo-terminal of 80 x 25, in a scratch
folder with an ERROR.DAT and the stand-in main application; once its output has settled an
Escape is typed (it acknowledges every window), and everything the run sends until it ends is
kept. Prints one line per run (the bytes' size and digest for each build) and exits 1 when any
run differs. For changes of structure that must leave the output as it was:

    scripts/compare-output.py OLD_REPORTER NEW_REPORTER RB_STAND_IN
"""

import argparse
import fcntl
import hashlib
import os
import pty
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

SETTLE_S = 0.4
RUN_LIMIT_S = 20.0


def read_until_quiet(fd, quiet_s, limit_s):
    out = bytearray()
    end = time.monotonic() + limit_s
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], quiet_s)
        if not ready:
            return out, False
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return out, True
        if not chunk:
            return out, True
        out += chunk
    return out, False


def run(reporter, rb, code, term):
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "ERROR.DAT"), "w") as f:
            f.write(f"{code}\n")
        shutil.copy(rb, os.path.join(folder, "RB.EXE"))
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": term}
        child = subprocess.Popen([os.path.abspath(reporter)], cwd=folder, env=env, stdin=slave,
                                 stdout=slave, stderr=slave, start_new_session=True)
        os.close(slave)
        out, ended = read_until_quiet(master, SETTLE_S, RUN_LIMIT_S)
        if not ended:
            os.write(master, b"\x1b")
            rest, _ = read_until_quiet(master, 2.0, RUN_LIMIT_S)
            out += rest
        try:
            child.wait(timeout=RUN_LIMIT_S)
        finally:
            os.close(master)
        # The stand-in's report names its process id: the same process as the reporter's.
        return bytes(out).replace(str(child.pid).encode(), b"PID")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("rb", help="the stand-in main application (RB.EXE)")
    ap.add_argument("--codes", default="53,62,24,25,61,68,70,0")
    ap.add_argument("--terms", default="xterm-256color,screen.xterm-256color,tmux-256color,linux")
    args = ap.parse_args()
    differ = 0
    for term in args.terms.split(","):
        for code in args.codes.split(","):
            old = run(args.old, args.rb, code, term)
            new = run(args.new, args.rb, code, term)
            same = old == new
            differ += not same
            print(f"{term:22} {code:>3}  old {len(old):6} {hashlib.md5(old).hexdigest()[:12]}"
                  f"  new {len(new):6} {hashlib.md5(new).hexdigest()[:12]}"
                  f"  {'same' if same else 'DIFFERENT'}")
    print("every run the same" if differ == 0 else f"{differ} runs differ")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
