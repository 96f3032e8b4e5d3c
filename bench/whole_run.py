#!/usr/bin/env python3
"""Whole-run comparison: the error reporter (or, with --boxes, textwin-box) against dialog and whiptail.

Each program runs in a pseudo-terminal of 80 x 25 (TERM=xterm-256color; the reporter also with
each further TERM of --terms). Once its output has settled the key is typed, and the run ends
when the program (and, for the reporter, the main application that replaces it) has exited.
Programs alternate run by run. Per program it prints the medians of: bytes sent to the
terminal, write calls, time to first byte, CPU time of the whole run, CPU during a key wait
(1 s unless --key-wait says otherwise), peak RSS (the kernel's own high-water mark from
wait4) and minor page faults; with --least, the least-work program (bench/least_run.c) runs
alternately too, replaying the reporter's own code-53 bytes write by write with its pauses,
and the system calls of one more run each (strace -f) are counted; then the reporter's ratios
to each peer, and per show of the reporter's output the
bytes sent against the fewest bytes that paint that show's changed cells under the rules of
the TERM's terminfo entry (erase characters only with ech; erased cells take the current
background colour only with bce, else the terminal's own), and the cells such a terminal shows
differently from one that erases in the background colour (0 where the output is right there).

With --boxes TEXTWIN_BOX it runs textwin-box instead, beside dialog and whiptail on the same
command lines (a message box, a menu of 20 items, an input box), Enter typed once each screen
has settled, and prints the same figures and textwin-box's ratios to each peer.
"""

import argparse
import fcntl
import os
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLS = 25, 80
SETTLE_S = 0.5       # no output for this long: the screen has settled
KEY_WAIT_S = 1.0     # the key wait whose CPU use is measured
RUN_LIMIT_S = 20.0   # a run that takes longer is killed and reported
MEASURED_RUN = None  # the launcher (bench/measured_run.cpp), set from the command line

CONFIG_MISSING_LINES = [
    " " * 39,
    "   Cannot locate file  'COMDATA.DAT'   ",
    " " * 39,
    "  Either you have not configured the   ",
    "  communications handler, or the file  ",
    "  'COMDATA.DAT' is not located in the  ",
    "  current directory.                   ",
    " " * 39,
    "  The ZIPfile for Ravelbook! included  ",
    "  the file 'SETUP.EXE'.   If you wish  ",
    "  to use the telephone dialer, then    ",
    "  exit the program, and use the file   ",
    "  'SETUP.EXE' to create 'COMDATA.DAT'. ",
    " " * 39,
    "             Press any key             ",
    " " * 39,
]
MSGBOX_TEXT = "\n".join(CONFIG_MISSING_LINES)

SYNC_BEGIN = b"\x1b[?2026h"
SYNC_END = b"\x1b[?2026l"


class Program:
    def __init__(self, name, argv, key, error_code=None, rb=None, term="xterm-256color",
                 env=None):
        self.name = name
        self.argv = argv
        self.key = key              # bytes typed once settled; None: types nothing
        self.error_code = error_code
        self.rb = rb
        self.term = term
        self.env = env or {}        # set for this program's runs alone


class EraseRules:
    """What a terminal's terminfo entry says of erasing: ech (CSI n X exists) and bce (erased
    cells take the current background colour rather than the terminal's own)."""

    def __init__(self, term):
        def has(cap):
            return subprocess.run(["tput", "-T", term, cap], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0
        known = subprocess.run(["infocmp", term], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL).returncode == 0
        # No entry: the program takes an xterm-like terminal.
        self.bce = has("bce") if known else True
        self.ech = has("ech") if known else True

    def describe(self):
        return f"{'bce' if self.bce else 'no bce'}, {'ech' if self.ech else 'no ech'}"


def child_cpu_ns(pid):
    """CPU time of every thread of pid so far, in ns (scheduler accounting)."""
    total = 0
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
    except (FileNotFoundError, ProcessLookupError):
        return None
    return total


def run_once(program, workdir):
    """One run in a fresh pseudo-terminal. Returns a dict of figures and the bytes sent."""
    if program.error_code is not None:
        with open(os.path.join(workdir, "ERROR.DAT"), "w") as f:
            f.write(f"{program.error_code}\r\n")
    if program.rb:
        rb_path = os.path.join(workdir, "RB.EXE")
        if not os.path.exists(rb_path):
            shutil.copy(program.rb, rb_path)
    env = {k: v for k, v in os.environ.items()
           if k not in ("COLORTERM", "NO_COLOR", "LINES", "COLUMNS", "ESCDELAY")}
    env["TERM"] = program.term
    env["LANG"] = env.get("LANG") or "C.UTF-8"
    env.update(program.env)

    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
    report_r, report_w = os.pipe()
    start = time.monotonic()
    launcher = os.fork()
    if launcher == 0:
        try:
            os.close(master)
            os.close(report_r)
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            for fd in (0, 1, 2):
                os.dup2(slave, fd)
            if slave > 2:
                os.close(slave)
            os.chdir(workdir)
            os.set_inheritable(report_w, True)
            argv = [MEASURED_RUN, str(report_w)] + program.argv
            os.execve(MEASURED_RUN, argv, env)
        finally:
            os._exit(127)
    os.close(slave)
    os.close(report_w)
    report = os.fdopen(report_r)
    pid = int(report.readline().split()[1])  # the measured program

    out = bytearray()
    first_byte = None
    last_output = start
    typed = False
    cpu_wait_ns = None
    key_at = None  # bytes received before the key was typed
    settled = None  # the time of the last byte before the key: the screen settled
    key_time = None
    while True:
        now = time.monotonic()
        if now - start > RUN_LIMIT_S:
            os.kill(pid, signal.SIGKILL)
        if not typed and program.key is not None and first_byte is not None \
                and now - last_output >= SETTLE_S:
            before = child_cpu_ns(pid)
            time.sleep(KEY_WAIT_S)
            after = child_cpu_ns(pid)
            if before is not None and after is not None:
                cpu_wait_ns = (after - before) / KEY_WAIT_S
            key_at = len(out)
            settled = last_output - start
            key_time = time.monotonic()
            os.write(master, program.key)
            typed = True
        ready, _, _ = select.select([master], [], [], 0.02)
        if not ready:
            continue
        try:
            chunk = os.read(master, 65536)
        except OSError:  # EIO: the last holder of the terminal has gone
            chunk = b""
        if not chunk:
            break
        if first_byte is None:
            first_byte = time.monotonic() - start
        out += chunk
        last_output = time.monotonic()
    ended = time.monotonic()
    fields = report.readline().split()
    report.close()
    os.waitpid(launcher, 0)
    figures = dict(zip(fields[0::2], (int(v) for v in fields[1::2])))
    status = figures.get("status", -1)
    calls = figures.get("syscw", -1)
    os.close(master)
    exited_ok = status >= 0 and os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0
    return {
        "bytes": len(out),
        "writes": calls if calls >= 0 else None,
        "first_byte_ms": first_byte * 1000 if first_byte is not None else None,
        "settled_ms": settled * 1000 if settled is not None else None,
        "key_to_end_ms": (ended - key_time) * 1000 if key_time is not None else None,
        "cpu_ms": (figures.get("utime_us", 0) + figures.get("stime_us", 0)) / 1000,
        "wait_cpu_ms_per_s": cpu_wait_ns / 1e6 if cpu_wait_ns is not None else None,
        "peak_rss_kib": figures.get("maxrss_kib"),
        "minor_faults": figures.get("minflt"),
        "key_at": key_at,
        "ok": exited_ok,
        "status": status,
    }, bytes(out)


def least_script(output, key_at):
    """The reporter's output cut into its writes, as the least-work program (bench/least_run.c)
    replays it: the bell alone; the taking of the terminal with the first show; then one write
    per show, each after a frame pause but the first after the key, which follows the key.
    The restore goes out with the last show."""
    if not output.startswith(b"\a") or key_at is None:
        raise ValueError("the reporter's output does not start with the bell, or no key typed")
    first_show = output.find(SYNC_BEGIN)
    starts = [0, 1] + [m.start() for m in re.finditer(re.escape(SYNC_BEGIN), output)
                       if m.start() > first_show]
    if key_at not in starts:
        raise ValueError(f"the key came at byte {key_at}, within a write")
    script = bytearray()
    for begin, end in zip(starts, starts[1:] + [len(output)]):
        step = b"w" if begin <= 1 else b"k" if begin == key_at else b"p"
        script += step + struct.pack("<I", end - begin) + output[begin:end]
    return bytes(script), len(starts)


def system_calls(program, workdir):
    """System calls of one run (the program, and RB.EXE after it), counted by strace -f in a
    run of its own, so that the measured runs are not traced."""
    strace = shutil.which("strace")
    if strace is None:
        return None
    log = os.path.join(workdir, "strace.log")
    traced = Program(program.name, [strace, "-f", "-qq", "-o", log] + program.argv, program.key,
                     error_code=program.error_code, rb=program.rb, term=program.term)
    run_once(traced, workdir)
    with open(log) as f:
        return sum(1 for line in f
                   if "(" in line and "resumed>" not in line
                   and not line.split(maxsplit=1)[-1].startswith(("+++", "---")))


# --- The reporter's output, show by show ---------------------------------------------------

DEFAULT_PEN = (None, None, False, False, False, False, False)  # fg bg bold dim ul blink rev


def apply_sgr(pen, params):
    fg, bg, bold, dim, ul, blink, rev = pen
    values = [p for p in params.split(";")] if params else ["0"]
    i = 0
    while i < len(values):
        v = int(values[i]) if values[i] else 0
        if v == 0:
            fg, bg, bold, dim, ul, blink, rev = DEFAULT_PEN
        elif v == 1:
            bold = True
        elif v == 2:
            dim = True
        elif v == 22:
            bold = dim = False
        elif v == 4:
            ul = True
        elif v == 24:
            ul = False
        elif v == 5:
            blink = True
        elif v == 25:
            blink = False
        elif v == 7:
            rev = True
        elif v == 27:
            rev = False
        elif 30 <= v <= 37 or 90 <= v <= 97:
            fg = v
        elif v == 39:
            fg = None
        elif 40 <= v <= 47 or 100 <= v <= 107:
            bg = v
        elif v == 49:
            bg = None
        elif v in (38, 48):
            if i + 1 < len(values) and values[i + 1] == "5":
                colour = ("256", values[i + 2])
                i += 2
            else:
                colour = ("rgb", tuple(values[i + 2:i + 5]))
                i += 4
            if v == 38:
                fg = colour
            else:
                bg = colour
        i += 1
    return (fg, bg, bold, dim, ul, blink, rev)


class Terminal:
    """Just enough of a terminal for what the renderer sends: text, CUP, CHA, CUF, CUD, SGR,
    ED, ECH; erasing in the current background colour (bce) or in the terminal's own."""

    CSI = re.compile(rb"\x1b\[([0-9;?]*)([ -/]*)([@-~])")

    def __init__(self, bce=True):
        self.cells = [[(" ", DEFAULT_PEN)] * COLS for _ in range(ROWS)]
        self.row = self.col = 0
        self.pen = DEFAULT_PEN
        self.bce = bce

    def feed(self, data):
        text = data
        i = 0
        while i < len(text):
            b = text[i]
            if b == 0x1B:
                m = self.CSI.match(text, i)
                if m:
                    self.csi(m.group(1).decode(), m.group(3).decode())
                    i = m.end()
                    continue
                i += 2  # ESC and one byte: nothing the renderer uses
                continue
            if b == 0x0D:
                self.col = 0
                i += 1
                continue
            if b == 0x0A:
                self.row = min(self.row + 1, ROWS - 1)
                i += 1
                continue
            if b < 0x20:
                i += 1
                continue
            length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
            glyph = text[i:i + length].decode("utf-8", "replace")
            if self.row < ROWS and self.col < COLS:
                self.cells[self.row][self.col] = (glyph, self.pen)
            self.col = min(self.col + 1, COLS - 1) if self.col < COLS - 1 else COLS - 1
            i += length

    def csi(self, params, final):
        nums = [int(p) if p.isdigit() else 0 for p in params.split(";")] if params else []
        if params.startswith("?"):
            return
        if final == "m":
            self.pen = apply_sgr(self.pen, params)
        elif final in "Hf":
            r = nums[0] if len(nums) > 0 and nums[0] else 1
            c = nums[1] if len(nums) > 1 and nums[1] else 1
            self.row, self.col = min(r, ROWS) - 1, min(c, COLS) - 1
        elif final == "G":
            c = nums[0] if nums and nums[0] else 1
            self.col = min(c, COLS) - 1
        elif final == "C":
            n = nums[0] if nums and nums[0] else 1
            self.col = min(self.col + n, COLS - 1)
        elif final == "B":
            n = nums[0] if nums and nums[0] else 1
            self.row = min(self.row + n, ROWS - 1)
        elif final == "J":
            mode = nums[0] if nums else 0
            first = (0, 0) if mode in (1, 2) else (self.row, self.col)
            last = (ROWS - 1, COLS - 1) if mode in (0, 2) else (self.row, self.col)
            for r in range(first[0], last[0] + 1):
                c0 = first[1] if r == first[0] else 0
                c1 = last[1] if r == last[0] else COLS - 1
                self.erase(r, c0, c1 - c0 + 1)
        elif final == "X":
            self.erase(self.row, self.col, nums[0] if nums and nums[0] else 1)

    def erase(self, row, col, count):
        """Erased cells are blanks without the pen's attributes, in its colours with bce."""
        blank = (" ", ((self.pen[0], self.pen[1]) if self.bce else DEFAULT_PEN[:2])
                 + DEFAULT_PEN[2:])
        for c in range(col, min(col + count, COLS)):
            self.cells[row][c] = blank

    def snapshot(self):
        return [row[:] for row in self.cells]


def digits(n):
    return len(str(n))


def move_cost(r0, c0, r1, c1):
    """Fewest bytes that take the cursor from (r0, c0) to (r1, c1), 0-based."""
    if (r0, c0) == (r1, c1):
        return 0
    options = [4 + digits(r1 + 1) + digits(c1 + 1) if (r1, c1) != (0, 0) else 3]  # CUP
    if r0 == r1:
        options.append(3 + digits(c1 + 1) if c1 else 3)   # CHA (bare for column 1)
        if c1 > c0:
            options.append(3 + (digits(c1 - c0) if c1 - c0 > 1 else 0))  # CUF
        if c1 == 0:
            options.append(1)                               # CR
    elif c0 == c1 and r1 > r0:
        options.append(r1 - r0 if r1 - r0 < 3 else 3 + digits(r1 - r0))  # LF or CUD
    elif c1 == 0 and r1 == r0 + 1:
        options.append(2)                                   # CR LF
    return min(options)


def pen_fields(pen):
    fg, bg, bold, dim, ul, blink, rev = pen
    return {"fg": fg, "bg": bg, "bold": bold, "dim": dim, "ul": ul, "blink": blink, "rev": rev}


def field_param(name, value):
    if name in ("fg", "bg"):
        if value is None:
            return "39" if name == "fg" else "49"
        if isinstance(value, tuple):
            kind, v = value
            lead = "38" if name == "fg" else "48"
            return f"{lead};5;{v}" if kind == "256" else f"{lead};2;{';'.join(v)}"
        return str(value)
    on = {"bold": "1", "dim": "2", "ul": "4", "blink": "5", "rev": "7"}
    off = {"bold": "22", "dim": "22", "ul": "24", "blink": "25", "rev": "27"}
    return on[name] if value else off[name]


def pen_cost(a, b):
    """Fewest bytes of one SGR that changes pen a into pen b."""
    if a == b:
        return 0
    fa, fb = pen_fields(a), pen_fields(b)
    changed = [field_param(k, fb[k]) for k in fb if fa[k] != fb[k]]
    from_reset = ["0"] + [field_param(k, v) for k, v in fb.items()
                          if v != pen_fields(DEFAULT_PEN)[k]]
    return 3 + min(len(";".join(changed)), len(";".join(from_reset)))


def erasable(pen, rules):
    """An erase (ECH) gives a blank drawn with this pen: no attributes, and the pen's colours
    where the terminal erases in the background colour, else only the terminal's own."""
    fg, bg, bold, dim, ul, blink, rev = pen
    plain = not (bold or dim or ul or blink or rev)
    return rules.ech and plain and (rules.bce or (fg is None and bg is None))


def fewest_bytes(before, after, cursor, pen, rules):
    """Fewest bytes that paint the cells changed between two screens, from cursor and pen;
    runs of changed blanks in one pen may be erased (CSI n X, the cursor staying) where the
    terminal's rules give that blank."""
    changed = [(r, c) for r in range(ROWS) for c in range(COLS) if before[r][c] != after[r][c]]
    changed_set = set(changed)
    total = 0
    cur_r, cur_c = cursor
    cur_pen = pen
    prev = None
    prev_run = []    # lengths of runs of equal adjacent changed cells
    run_glyphs = []  # the glyph bytes of each run's cell
    i = 0
    while i < len(changed):
        r, c = changed[i]
        glyph, p = after[r][c]
        jump = move_cost(cur_r, cur_c, r, c) + pen_cost(cur_pen, p)
        if prev is not None and prev[0] == r and c > prev[1] + 1:
            # Or paint through the unchanged gap instead of moving over it.
            bridge = 0
            bp = cur_pen
            for gc in range(prev[1] + 1, c):
                g_glyph, g_pen = after[r][gc]
                bridge += pen_cost(bp, g_pen) + len(g_glyph.encode())
                bp = g_pen
            bridge += pen_cost(bp, p)
            jump = min(jump, bridge)
        if glyph == " " and erasable(p, rules):
            k = 1
            while c + k < COLS and (r, c + k) in changed_set and after[r][c + k] == (" ", p):
                k += 1
            # What the erase leaves to do: the move past the run to a changed cell right after.
            after_run = move_cost(r, c, r, c + k) if (r, c + k) in changed_set else 0
            if 3 + digits(k) + after_run < k:
                total += jump + 3 + digits(k)
                cur_pen = p
                cur_r, cur_c = r, c
                prev = None
                i += k
                continue
        total += jump + len(glyph.encode())
        # A cell equal to the one just painted on its left can be repeated instead (CSI n b).
        if prev == (r, c - 1) and after[r][c - 1] == after[r][c] and prev_run:
            prev_run[-1] += 1
        else:
            prev_run.append(1)
            run_glyphs.append(len(glyph.encode()))
        cur_pen = p
        cur_r, cur_c = r, min(c + 1, COLS - 1)
        prev = (r, c)
        i += 1
    saving = 0
    for k, g in zip(prev_run, run_glyphs):
        if k > 1:
            rep = 3 + (digits(k - 1) if k - 1 > 1 else 0)
            saving += max(0, (k - 1) * g - rep)
    return total, total - saving, len(changed)


def wrong_cells(shown, meant):
    return sum(1 for r in range(ROWS) for c in range(COLS) if shown[r][c] != meant[r][c])


def analyse_shows(output, rules):
    """Per show: bytes sent (framing included) and the fewest that paint its changed cells
    (with the same framing), on a terminal with these rules; and the cells that terminal then
    shows differently from one that erases in the background colour."""
    term = Terminal(rules.bce)
    reference = Terminal(True)
    shows = []
    pos = 0
    while True:
        begin = output.find(SYNC_BEGIN, pos)
        if begin < 0:
            term.feed(output[pos:])
            break
        term.feed(output[pos:begin])
        reference.feed(output[pos:begin])
        end = output.find(SYNC_END, begin)
        if end < 0:
            break
        end += len(SYNC_END)
        before = term.snapshot()
        cursor, pen = (term.row, term.col), term.pen
        term.feed(output[begin:end])
        reference.feed(output[begin:end])
        fewest, fewest_rep, cells = fewest_bytes(before, term.snapshot(), cursor, pen, rules)
        framing = len(SYNC_BEGIN) + len(SYNC_END)
        shows.append({"sent": end - begin, "fewest": fewest + framing,
                      "fewest_rep": fewest_rep + framing, "cells": cells,
                      "wrong": wrong_cells(term.snapshot(), reference.snapshot())})
        pos = end
    return shows


# --- Report -------------------------------------------------------------------------------

FIGURES = [
    ("bytes", "bytes sent"),
    ("writes", "write calls"),
    ("first_byte_ms", "first byte (ms)"),
    ("settled_ms", "settled screen (ms)"),
    ("key_to_end_ms", "key to the end (ms)"),
    ("cpu_ms", "CPU whole run (ms)"),
    ("wait_cpu_ms_per_s", "CPU in key wait (ms/s)"),
    ("peak_rss_kib", "peak RSS (KiB)"),
    ("minor_faults", "minor page faults"),
]


def median_of(runs, key):
    values = [r[key] for r in runs if r.get(key) is not None]
    return statistics.median(values) if values else None


def fmt(v):
    if v is None:
        return "-"
    return f"{v:.0f}" if abs(v) >= 100 else f"{v:.2f}"


# --- textwin-box against dialog and whiptail -----------------------------------------------

MENU_ITEMS = [word for i in range(1, 21) for word in (f"item{i}", f"Item number {i}")]
BOXES = [
    ("msgbox", ["--msgbox", MSGBOX_TEXT, "18", "41"]),
    ("menu20", ["--menu", "Pick one of twenty:", "0", "0", "0"] + MENU_ITEMS),
    ("inputbox", ["--inputbox", "Your name:", "0", "0", "Ann"]),
]
BOX_PEERS = ("dialog", "whiptail")


def run_boxes(box, runs):
    """Each box by textwin-box and by the peers, programs alternating run by run, Enter typed
    once the screen has settled; the medians and the ratios to dialog."""
    programs = []
    for kind, argv in BOXES:
        programs.append(Program(f"box-{kind}", [box] + argv, b"\r"))
        # The same with the opening animation off, as scripts that show many boxes run it.
        programs.append(Program(f"still-{kind}", [box] + argv, b"\r",
                                env={"TEXTWIN_BOX_NO_ANIMATION": "1"}))
        for peer in BOX_PEERS:
            path = shutil.which(peer)
            if path:
                programs.append(Program(f"{peer}-{kind}", [path] + argv, b"\r"))
            else:
                print(f"{peer}: not installed, left out", file=sys.stderr)
    results = {p.name: [] for p in programs}
    with tempfile.TemporaryDirectory(prefix="whole-run-boxes-") as top:
        for i in range(runs):
            order = programs[i % len(programs):] + programs[:i % len(programs)]
            for p in order:
                figures, _ = run_once(p, top)
                results[p.name].append(figures)
    names = list(results)
    width = max([14] + [len(n) + 2 for n in names])
    print(f"\nMedians of {runs} runs each, programs alternating run by run "
          f"(pty {COLS}x{ROWS}, TERM=xterm-256color), Enter typed once the screen settled\n")
    print(f"{'':26}" + "".join(f"{n:>{width}}" for n in names))
    for key, label in FIGURES:
        print(f"{label:26}" + "".join(f"{fmt(median_of(results[n], key)):>{width}}"
                                      for n in names))
    failed = {name: sum(1 for r in rs if not r["ok"]) for name, rs in results.items()}
    print(f"{'runs not ending with 0':26}" + "".join(f"{failed[n]:>{width}}" for n in names))

    print("\nRatios of textwin-box to each peer (medians)\n")
    print(f"{'':18}{'peer':>10}{'CPU':>8}{'bytes':>8}{'peak RSS':>10}{'settled':>9}")
    met = True
    for kind, _ in BOXES:
        for ours_name in (f"box-{kind}", f"still-{kind}"):
            ours = results[ours_name]
            for peer in BOX_PEERS:
                theirs = results.get(f"{peer}-{kind}")
                if not theirs:
                    continue
                ratio = {key: median_of(ours, key) / median_of(theirs, key)
                         for key in ("cpu_ms", "bytes", "peak_rss_kib", "settled_ms")}
                print(f"{ours_name:18}{peer:>10}{ratio['cpu_ms']:>8.2f}{ratio['bytes']:>8.2f}"
                      f"{ratio['peak_rss_kib']:>10.2f}{ratio['settled_ms']:>9.2f}")
                if peer == "dialog":
                    met = met and ratio["cpu_ms"] < 1.0 and ratio["peak_rss_kib"] <= 0.5
    print("\nTargets against dialog: every box below its CPU and at most half its peak RSS: "
          f"{'met' if met else 'MISSED'}")


def main():
    global MEASURED_RUN, KEY_WAIT_S
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--reporter", help="the error-reporter program")
    ap.add_argument("--rb", help="the stand-in main application (RB.EXE)")
    ap.add_argument("--boxes", metavar="TEXTWIN_BOX",
                    help="instead of the reporter: this textwin-box against dialog and whiptail "
                         "(a message box, a menu of 20 items, an input box)")
    ap.add_argument("--launcher", required=True, help="the measured_run program")
    ap.add_argument("--runs", type=int, default=9, help="runs per program")
    ap.add_argument("--key-wait", type=float, default=KEY_WAIT_S,
                    help="seconds of the key wait whose CPU use is measured")
    ap.add_argument("--terms", default="xterm-256color",
                    help="TERM values for the reporter's runs, comma-separated; the peers and "
                         "the ratios use the first")
    ap.add_argument("--no-peers", action="store_true",
                    help="run only the reporter (no dialog, whiptail or cat)")
    ap.add_argument("--least",
                    help="the least-work program (bench/least_run.c): run alternately with the "
                         "reporter as one more peer (least-53), writing the reporter's own bytes "
                         "of its first code-53 run with its pauses")
    ap.add_argument("--baseline",
                    help="an earlier build of the reporter, run on code 53 alternately with it "
                         "as one more peer (baseline-53), its output compared byte for byte")
    args = ap.parse_args()
    MEASURED_RUN = os.path.abspath(args.launcher)
    KEY_WAIT_S = args.key_wait
    if args.boxes:
        run_boxes(os.path.abspath(args.boxes), args.runs)
        return
    if not args.reporter or not args.rb:
        ap.error("--reporter and --rb are needed, unless --boxes is given")

    reporter = os.path.abspath(args.reporter)
    rb = os.path.abspath(args.rb)
    terms = args.terms.split(",")
    programs = []
    for n, term in enumerate(terms):
        for code, key in ((53, b"\r"), (62, b"\x1b")):
            name = f"reporter-{code}" if n == 0 else f"{code}@{term}"
            programs.append(Program(name, [reporter], key, error_code=code, rb=rb, term=term))
    reporters = list(programs)
    if args.baseline:
        programs.append(Program("baseline-53", [os.path.abspath(args.baseline)], b"\r",
                                error_code=53, rb=rb, term=terms[0]))
    for peer in () if args.no_peers else ("dialog", "whiptail"):
        path = shutil.which(peer)
        if path:
            programs.append(Program(peer, [path, "--msgbox", MSGBOX_TEXT, "18", "41"], b"\r"))
        else:
            print(f"{peer}: not installed, left out", file=sys.stderr)

    results = {p.name: [] for p in programs}
    outputs = {}
    least = None
    least_writes = None
    with tempfile.TemporaryDirectory(prefix="whole-run-") as top:
        for i in range(args.runs):
            order = programs[i % len(programs):] + programs[:i % len(programs)]
            for p in order:
                workdir = os.path.join(top, p.name)
                os.makedirs(workdir, exist_ok=True)
                figures, out = run_once(p, workdir)
                results[p.name].append(figures)
                outputs.setdefault(p.name, []).append(out)
            # cat writing the reporter's whole code-53 output: the floor for painting it.
            if outputs.get("reporter-53") and not args.no_peers:
                screen_file = os.path.join(top, "reporter-53.out")
                with open(screen_file, "wb") as f:
                    f.write(outputs["reporter-53"][0])
                cat = Program("cat", [shutil.which("cat"), screen_file], None)
                figures, _ = run_once(cat, top)
                results.setdefault("cat", []).append(figures)
            # The least-work program, replaying the first code-53 run write by write.
            if args.least and outputs.get("reporter-53"):
                if least is None:
                    script, least_writes = least_script(outputs["reporter-53"][0],
                                                        results["reporter-53"][0]["key_at"])
                    script_file = os.path.join(top, "least-53.script")
                    with open(script_file, "wb") as f:
                        f.write(script)
                    least = Program("least-53", [os.path.abspath(args.least), script_file],
                                    b"\r", error_code=53, rb=rb, term=terms[0])
                workdir = os.path.join(top, least.name)
                os.makedirs(workdir, exist_ok=True)
                figures, out = run_once(least, workdir)
                results.setdefault(least.name, []).append(figures)
                outputs.setdefault(least.name, []).append(out)
        calls = {}
        for p in programs + ([least] if least else []):
            if p.name in ("reporter-53", "baseline-53", "least-53"):
                workdir = os.path.join(top, p.name)
                calls[p.name] = system_calls(p, workdir)

    failed = {name: sum(1 for r in runs if not r["ok"]) for name, runs in results.items()}
    names = list(results)
    width = max([14] + [len(n) + 2 for n in names])
    print(f"\nMedians of {args.runs} runs each, programs alternating run by run "
          f"(pty {COLS}x{ROWS}, TERM={terms[0]} unless the name says another)\n")
    print(f"{'':26}" + "".join(f"{n:>{width}}" for n in names))
    for key, label in FIGURES:
        print(f"{label:26}" + "".join(f"{fmt(median_of(results[n], key)):>{width}}"
                                      for n in names))
    print(f"{'runs not ending with 0':26}" + "".join(f"{failed[n]:>{width}}" for n in names))
    if calls:
        print(f"{'system calls (strace -f)':26}" + "".join(
            f"{fmt(calls.get(n)):>{width}}" for n in names))

    ours = "reporter-53"
    print(f"\nRatios of {ours} to each peer (medians)\n")
    peers = [n for n in names if n not in [p.name for p in reporters]]
    print(f"{'':26}" + "".join(f"{n:>14}" for n in peers))
    for key, label in FIGURES:
        row = f"{label:26}"
        for n in peers:
            a, b = median_of(results[ours], key), median_of(results[n], key)
            row += f"{(a / b if a is not None and b else float('nan')):>14.2f}"
        print(row)

    def med(name, key):
        return median_of(results.get(name, []), key)

    if args.baseline:
        same = outputs.get("baseline-53", [None])[0] == outputs.get("reporter-53", [b""])[0]
        print(f"\nreporter-53 sends what baseline-53 sends, byte for byte: {'yes' if same else 'NO'}")
    if least is not None:
        same = all(o == outputs["reporter-53"][0] for o in outputs["least-53"])
        print(f"\nleast-53 sends what reporter-53 sends, byte for byte, in {least_writes} writes: "
              f"{'yes' if same else 'NO'}")
        for name in ("reporter-53", "baseline-53"):
            if med(name, "cpu_ms") and med("least-53", "cpu_ms"):
                print(f"  CPU of {name} / least-53: "
                      f"{med(name, 'cpu_ms') / med('least-53', 'cpu_ms'):.3f}")

    print("\nTargets")
    checks = []
    if med("dialog", "cpu_ms"):
        checks.append(("CPU of a code-53 run <= 0.4 x dialog",
                       med(ours, "cpu_ms") / med("dialog", "cpu_ms"), 0.4))
        checks.append(("peak RSS <= 0.6 x dialog",
                       med(ours, "peak_rss_kib") / med("dialog", "peak_rss_kib"), 0.6))
        checks.append(("bytes of a code-53 run < dialog",
                       med(ours, "bytes") / med("dialog", "bytes"), 1.0))
    if med("cat", "cpu_ms"):
        checks.append(("CPU of a code-53 run <= 1.5 x cat of its output",
                       med(ours, "cpu_ms") / med("cat", "cpu_ms"), 1.5))
    for label, ratio, limit in checks:
        met = ratio < limit if "<" in label and "<=" not in label else ratio <= limit
        print(f"  {label:50} {ratio:6.2f}  {'met' if met else 'MISSED'}")
    wait = med(ours, "wait_cpu_ms_per_s")
    if wait is not None:
        print(f"  {'CPU during a key wait < 5 ms/s':50} {wait:6.2f}  "
              f"{'met' if wait < 5 else 'MISSED'}")

    summary = []
    for program in reporters:
        name = program.name
        runs = outputs.get(name, [])
        if not runs:
            continue
        rules = EraseRules(program.term)
        same = all(o == runs[0] for o in runs)
        shows = analyse_shows(runs[0], rules)
        print(f"\nShows of {name}, TERM={program.term} ({rules.describe()}; output identical "
              f"in every run: {'yes' if same else 'no'})")
        print("  fewest: cell by cell with cursor moves (CUP, CHA, CUF, CUD, CR, LF) and SGR,")
        print("  runs of blanks erased (ECH) where the entry's rules give them;")
        print("  with REP: the same where runs of equal cells may be repeated (CSI n b);")
        print("  both include the synchronized-output marks every show carries;")
        print("  wrong: cells this terminal then shows unlike one that erases in the background.")
        print(f"  {'show':>4} {'cells':>6} {'sent':>7} {'fewest':>7} {'ratio':>6}"
              f" {'w/ REP':>7} {'ratio':>6} {'wrong':>6}")
        worst = worst_rep = 0.0
        for i, s in enumerate(shows, 1):
            ratio = s["sent"] / s["fewest"] if s["fewest"] else float("nan")
            ratio_rep = s["sent"] / s["fewest_rep"] if s["fewest_rep"] else float("nan")
            worst = max(worst, ratio)
            worst_rep = max(worst_rep, ratio_rep)
            print(f"  {i:>4} {s['cells']:>6} {s['sent']:>7} {s['fewest']:>7} {ratio:>6.3f}"
                  f" {s['fewest_rep']:>7} {ratio_rep:>6.3f} {s['wrong']:>6}")
        outside = len(runs[0]) - sum(s["sent"] for s in shows)
        print(f"  bytes outside the shows (taking and releasing the terminal): {outside}")
        print(f"  every show <= 1.15 x fewest: {'met' if worst <= 1.15 else 'MISSED'} "
              f"(worst {worst:.3f}); against painting with REP: "
              f"{'met' if worst_rep <= 1.15 else 'MISSED'} (worst {worst_rep:.3f})")
        summary.append((name, program.term, len(runs[0]), sum(s["sent"] for s in shows),
                        sum(s["fewest"] for s in shows), worst,
                        max((s["wrong"] for s in shows), default=0)))

    print("\nBytes by TERM (the first run's output)")
    print(f"  {'':{width}} {'TERM':>22} {'whole run':>10} {'in shows':>9} {'fewest':>7}"
          f" {'worst':>6} {'wrong':>6}")
    for name, term, whole, sent, fewest, worst, wrong in summary:
        print(f"  {name:{width}} {term:>22} {whole:>10} {sent:>9} {fewest:>7} {worst:>6.3f}"
              f" {wrong:>6}")


if __name__ == "__main__":
    main()
