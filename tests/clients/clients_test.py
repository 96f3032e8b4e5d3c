#!/usr/bin/env python3
"""The programs people run with dialog and whiptail, run on textwin-box and on the real program.

Each case runs a client in tmux, first with the real dialog or whiptail first in PATH under its
own name, then with textwin-box there under that name, types the same keys into both and
compares what the client got: debconf's answers (read back from a private database), a sample
script's output and status, pythondialog's results. The real program is the reference; the
case also says what it must give, so that a change of the real program shows too.

    clients_test.py --box PATH/textwin-box [--only NAME] [--keep]

Nothing on the machine changes: debconf runs a test package's config script alone under
/usr/share/debconf/frontend, with a configuration (DEBCONF_SYSTEMRC) whose databases are files
in a scratch folder. Exits 1 when any case differs, printing what differed.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

SETTLE_S = 0.25      # the screen has settled when it has not changed for this long
STEP_LIMIT_S = 10.0  # the longest a screen may take to settle, or a wanted text to show

# The debconf test package: one template of each type the dialog frontend asks.
TEMPLATES = """\
Template: test/select
Type: select
Choices: apple, banana, cherry
Default: apple
Description: Pick a fruit:
 The fruit to send.

Template: test/multiselect
Type: multiselect
Choices: red, green, blue
Default: green
Description: Colours to paint:
 The colours of the fence.

Template: test/string
Type: string
Default: Ada
Description: Your name:
 The name to greet.

Template: test/password
Type: password
Description: A password:
 The password of the account.

Template: test/boolean
Type: boolean
Default: true
Description: Send it now?
 Whether to send it.

Template: test/note
Type: note
Description: Please note
 The fruit goes out tomorrow. This note is long enough that a box must wrap it over more than
 one line of the screen, as debconf's notes are.

Template: test/progress
Type: text
Description: Sending the fruit
"""

CONF = """\
Config: configdb
Templates: templatedb

Name: configdb
Driver: File
Filename: {folder}/config.dat

Name: templatedb
Driver: File
Mode: 644
Filename: {folder}/templates.dat
"""


def config_script(body, backup=False):
    capb = "db_capb backup\n" if backup else ""
    return "#!/bin/sh\nset -e\n. /usr/share/debconf/confmodule\n" + capb + body


# A case: its name, the personalities it runs in, the client's own part, and the steps: each
# a text that must be on the screen (the question shown) and the keys typed once it is there.
# tmux's key names; a key given as "=TEXT" is typed as literal text.
DEBCONF_CASES = [
    {
        "name": "select-string-boolean",
        "script": config_script(
            "db_input high test/select || true\n"
            "db_input high test/string || true\n"
            "db_input high test/boolean || true\n"
            "db_go\n"),
        "steps": [("Pick a fruit:", ["Down", "Enter"]),
                  ("Your name:", ["BSpace", "BSpace", "BSpace", "=Łukasz€", "Enter"]),
                  ("Send it now?", ["Tab", "Enter"])],
        "answers": {"test/select": "banana", "test/string": "Łukasz€", "test/boolean": "false"},
    },
    {
        "name": "multiselect",
        "script": config_script("db_input high test/multiselect || true\ndb_go\n"),
        "steps": [("Colours to paint:", ["Space", "Down", "Space", "Down", "Space", "Enter"])],
        "answers": {"test/multiselect": "red, blue"},
    },
    {
        "name": "password",
        "script": config_script("db_input high test/password || true\ndb_go\n"),
        "steps": [("A password:", ["=s3cret Ł", "Enter"])],
        "answers": {"test/password": "s3cret Ł"},
    },
    {
        "name": "note",
        "script": config_script("db_input high test/note || true\ndb_go\n"),
        "steps": [("Please note", ["Enter"])],
        "answers": {},
        "seen": ["test/note"],
    },
    {
        "name": "back-with-escape",
        "script": config_script(
            'STATE=1\n'
            'while [ "$STATE" -ge 1 ] && [ "$STATE" -le 2 ]; do\n'
            '  case "$STATE" in\n'
            '    1) db_input high test/select || true ;;\n'
            '    2) db_input high test/string || true ;;\n'
            '  esac\n'
            '  if db_go; then STATE=$((STATE + 1)); else STATE=$((STATE - 1)); fi\n'
            'done\n', backup=True),
        "steps": [("Pick a fruit:", ["Down", "Enter"]),
                  ("Your name:", ["Escape"]),
                  ("Pick a fruit:", ["Down", "Enter"]),
                  ("Your name:", ["Enter"])],
        "answers": {"test/select": "cherry", "test/string": "Ada"},
    },
    {
        "name": "progress",
        "script": config_script(
            "db_progress START 0 4 test/progress\n"
            "for i in 1 2 3 4; do db_progress STEP 1; sleep 0.1; done\n"
            "db_progress STOP\n"
            "db_input high test/boolean || true\n"
            "db_go\n"),
        "steps": [("Send it now?", ["Enter"])],
        "answers": {"test/boolean": "true"},
    },
]


# tzdata's own config script, asked as dpkg-reconfigure asks it (DEBCONF_RECONFIGURE): it
# starts from the machine's time zone, so its answers are compared with the real program's.
TZDATA_CASE = {
    "name": "tzdata",
    "package": "tzdata",
    "config_from": "/var/lib/dpkg/info/tzdata.config",
    "templates_from": "/var/lib/dpkg/info/tzdata.templates",
    "env": {"DEBCONF_RECONFIGURE": "1"},
    "steps": [("Geographic area:", ["Up", "Up", "Enter"]),
              ("Time zone:", ["Down", "Enter"])],
}
DEBCONF_CASES.append(TZDATA_CASE)


# debconf-apt-progress over a stand-in apt-get, which reports its progress on the descriptor
# the real one would (APT::Status-Fd) and leaves a mark that it ran to its end.
STAND_IN_APT_GET = """#!/bin/sh
fd=
for arg in "$@"; do
  case "$arg" in APT::Status-Fd=*) fd=${arg#APT::Status-Fd=} ;; esac
done
for percent in 10 40 70 100; do
  [ -n "$fd" ] && echo "pmstatus:fruit:$percent:Installing fruit" >&"$fd"
  sleep 0.1
done
touch "$APT_MARK"
"""


def debconf_own_records(path, prefix):
    """The records of debconf's own database file whose Name starts with prefix."""
    try:
        with open(path, encoding="utf-8") as f:
            records = f.read().split("\n\n")
    except OSError:
        return ""
    return "".join(r.strip("\n") + "\n\n" for r in records
                   if r.lstrip("\n").startswith("Name: " + prefix))


def run_apt_progress(personality, program):
    scratch = tempfile.mkdtemp(prefix="apt-progress-")
    problems = []
    try:
        with open(os.path.join(scratch, "debconf.conf"), "w") as f:
            f.write(CONF.format(folder=scratch))
        # The progress bar's own templates and questions, copied from debconf's database.
        for name in ("templates.dat", "config.dat"):
            with open(os.path.join(scratch, name), "w", encoding="utf-8") as f:
                f.write(debconf_own_records("/var/cache/debconf/" + name,
                                            "debconf-apt-progress/"))
        bin_folder = program_folder(scratch, personality, program)
        with open(os.path.join(bin_folder, "apt-get"), "w") as f:
            f.write(STAND_IN_APT_GET)
        os.chmod(os.path.join(bin_folder, "apt-get"), 0o755)
        mark = os.path.join(scratch, "apt-ran")
        env = {"PATH": bin_folder + ":/usr/sbin:/usr/bin:/sbin:/bin",
               "DEBCONF_SYSTEMRC": os.path.join(scratch, "debconf.conf"),
               "DEBIAN_FRONTEND": "dialog", "LANG": "C.UTF-8",
               "HOME": scratch, "APT_MARK": mark}
        if personality == "dialog":
            env["DEBCONF_FORCE_DIALOG"] = "1"
        out = os.path.join(scratch, "out")
        tmux = Tmux(scratch, 25, 80)
        tmux.start(f"debconf-apt-progress -- apt-get install fruit 2>{out}.err; "
                   f"echo $? >{out}.status", env)
        try:
            deadline = time.monotonic() + STEP_LIMIT_S
            while not os.path.exists(out + ".status") and time.monotonic() < deadline:
                time.sleep(0.05)
            status = open(out + ".status").read().strip() if os.path.exists(out + ".status") \
                else "still running"
            if status != "0":
                problems.append(f"status {status}; the screen:\n{tmux.screen()}")
        finally:
            tmux.stop()
        if not os.path.exists(mark):
            problems.append("the stand-in apt-get did not run to its end")
        errors = open(out + ".err", encoding="utf-8", errors="replace").read() \
            if os.path.exists(out + ".err") else ""
        if errors:
            problems.append(f"on standard error: {errors[-2000:]!r}")
        return problems
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


class Tmux:
    """A tmux server of the test's own (its socket in the scratch folder). The client in it
    finds TERM as tmux sets it for its panes, so that the keys tmux sends are the entry's."""

    def __init__(self, folder, rows, cols):
        self.socket = os.path.join(folder, "tmux.sock")
        self.rows, self.cols = rows, cols

    def run(self, *args, check=True):
        return subprocess.run(["tmux", "-S", self.socket, *args], check=check,
                              capture_output=True, text=True)

    def start(self, command, env):
        exports = " ".join(f"{k}={shlex_quote(v)}" for k, v in env.items())
        self.run("-f", "/dev/null", "new-session", "-d", "-s", "t", "-x", str(self.cols), "-y",
                 str(self.rows), f"env {exports} sh -c {shlex_quote(command)}; sleep 600")

    def screen(self):
        """The screen's rows, without the blank ones at the end."""
        return self.run("capture-pane", "-p", "-t", "t", check=False).stdout.rstrip() + "\n"

    def keys(self, keys):
        for key in keys:
            if key.startswith("="):
                self.run("send-keys", "-t", "t", "-l", key[1:])
            else:
                self.run("send-keys", "-t", "t", key)
            settle(self)

    def stop(self):
        self.run("kill-server", check=False)


def shlex_quote(text):
    return "'" + text.replace("'", "'\"'\"'") + "'"


def settle(tmux):
    """Waits until the screen has not changed for SETTLE_S."""
    deadline = time.monotonic() + STEP_LIMIT_S
    last, since = tmux.screen(), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.05)
        now = tmux.screen()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= SETTLE_S:
            return last
    return last


def wait_for(tmux, text):
    deadline = time.monotonic() + STEP_LIMIT_S
    while time.monotonic() < deadline:
        screen = settle(tmux)
        if text in screen:
            return screen
    return None


def read_db(path):
    """debconf's File database: {question: (value, flags)}."""
    answers = {}
    if not os.path.exists(path):
        return answers
    with open(path, encoding="utf-8") as f:
        for record in f.read().split("\n\n"):
            fields = {}
            for line in record.splitlines():
                if ": " in line and not line.startswith(" "):
                    key, value = line.split(": ", 1)
                    fields[key] = value
            if "Name" in fields:
                answers[fields["Name"]] = (fields.get("Value", ""), fields.get("Flags", ""))
    return answers


def program_folder(scratch, name, program):
    """A folder holding `name` that runs program, for the front of PATH."""
    folder = os.path.join(scratch, "bin-" + name)
    os.makedirs(folder, exist_ok=True)
    link = os.path.join(folder, name)
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(program, link)
    return folder


def run_debconf(case, personality, program, rows, cols):
    """Runs one debconf case with program as `personality`; (answers, screens, problems)."""
    scratch = tempfile.mkdtemp(prefix="clients-")
    problems = []
    try:
        with open(os.path.join(scratch, "debconf.conf"), "w") as f:
            f.write(CONF.format(folder=scratch))
        package = case.get("package", "testpkg")
        script = os.path.join(scratch, package + ".config")
        if "config_from" in case:
            shutil.copy(case["config_from"], script)
            shutil.copy(case["templates_from"], os.path.join(scratch, package + ".templates"))
        else:
            with open(os.path.join(scratch, package + ".templates"), "w") as f:
                f.write(TEMPLATES)
            with open(script, "w") as f:
                f.write(case["script"])
        os.chmod(script, 0o755)
        bin_folder = program_folder(scratch, personality, program)
        env = {
            "PATH": bin_folder + ":/usr/sbin:/usr/bin:/sbin:/bin",
            "DEBCONF_SYSTEMRC": os.path.join(scratch, "debconf.conf"),
            "DEBIAN_FRONTEND": "dialog",
            "LANG": "C.UTF-8",
            "HOME": scratch,
        }
        if personality == "dialog":
            env["DEBCONF_FORCE_DIALOG"] = "1"
        env.update(case.get("env", {}))
        out = os.path.join(scratch, "out")
        tmux = Tmux(scratch, rows, cols)
        tmux.start(f"/usr/share/debconf/frontend {script} 2>{out}.err; echo $? >{out}.status",
                   env)
        try:
            steps = case.get(personality + "_steps", case["steps"])
            for text, keys in steps:
                screen = wait_for(tmux, text)
                if screen is None:
                    problems.append(f"'{text}' never on screen; the screen:\n{tmux.screen()}")
                    break
                tmux.keys(keys)
            deadline = time.monotonic() + STEP_LIMIT_S
            while not os.path.exists(out + ".status") and time.monotonic() < deadline:
                time.sleep(0.05)
            status = open(out + ".status").read().strip() if os.path.exists(out + ".status") \
                else "still running"
            if status != "0":
                problems.append(f"debconf's status {status}; the screen:\n{tmux.screen()}")
            errors = open(out + ".err", encoding="utf-8", errors="replace").read() \
                if os.path.exists(out + ".err") else ""
            if errors:
                problems.append(f"on standard error: {errors!r}")
        finally:
            tmux.stop()
        return read_db(os.path.join(scratch, "config.dat")), problems
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def check_debconf(case, personality, program, rows, cols, label, reference=None):
    """One run; (its name, what it was asked and answered, problems). reference: the real
    program's answers, which a case without answers of its own must give."""
    answers, problems = run_debconf(case, personality, program, rows, cols)
    for question, value in case.get("answers", {}).items():
        got = answers.get(question, ("(none)", ""))[0]
        if got != value:
            problems.append(f"{question}: {got!r}, wanted {value!r}")
    for question in case.get("seen", []):
        if "seen" not in answers.get(question, ("", ""))[1]:
            problems.append(f"{question} not marked seen")
    asked = {q: v[0] for q, v in answers.items() if "seen" in v[1] or q in case.get("answers", {})}
    if reference is not None and asked != reference:
        problems.append(f"answered {asked}, where the real program answers {reference}")
    name = f"debconf {case['name']} as {personality} at {cols}x{rows}, {label}: {asked}"
    return name, asked, problems


# dialog's own sample scripts (Debian's dialog package), run unchanged from a copy of their
# folder with DIALOG naming the program: each with the keys typed once its box is on the screen
# (the text that shows it), then its output and status compared with the real dialog's.
SAMPLES_FOLDER = "/usr/share/doc/dialog/examples"
SAMPLE_CASES = [
    # (sample, a text of its first box, the keys typed once it shows, the key typed after them
    # again and again, once each screen has settled, until the sample ends: None for a sample
    # that ends by itself)
    ("msgbox", "MESSAGE BOX", [], "Enter"),
    ("msgbox1", "MESSAGE BOX", [], "Enter"),
    ("msgbox2", "MESSAGE BOX", ["Escape"], "Enter"),
    ("msgbox4-utf8", "MESSAGE BOX", [], "Enter"),
    ("yesno", "YES/NO BOX", [], "Enter"),
    ("yesno2", "YES/NO BOX", ["Tab"], "Enter"),
    ("yesno3", "YES/NO BOX", ["Escape"], "Enter"),
    ("inputbox", "INPUT BOX", ["=Łukasz€"], "Enter"),
    ("inputbox1", "INPUT BOX", ["End", "BSpace", "=x"], "Enter"),
    ("inputbox2", "INPUT BOX", [], "Enter"),
    ("inputbox3", "INPUT BOX", ["Tab"], "Enter"),
    ("inputbox4", "INPUT BOX", ["=abc"], "Enter"),
    ("inputbox6-utf8", "あいうえお", [], "Enter"),
    ("password", "INPUT BOX", ["=s3cret"], "Enter"),
    ("password1", "INPUT BOX", ["=s3cret"], "Enter"),
    ("password2", "INPUT BOX", ["=s3cret"], "Enter"),
    ("menubox", "MENU BOX", ["Down"], "Enter"),
    ("menubox1", "MENU BOX", ["Down", "Down"], "Enter"),
    ("menubox2", "MENU BOX", [], "Enter"),
    ("menubox-utf8", "MENU BOX", ["Down"], "Enter"),
    ("checklist", "CHECKLIST BOX", ["Space", "Down", "Space"], "Enter"),
    ("checklist-utf8", "CHECKLIST BOX", ["Space"], "Enter"),
    ("radiolist", "RADIOLIST BOX", ["Down", "Space"], "Enter"),
    ("gauge", "GAUGE", [], None),
    ("gauge2", "GAUGE", [], None),
    ("infobox", "INFO BOX", [], None),
    ("textbox", "TEXT BOX", [], "Escape"),
    ("textbox2", "TEXT BOX", [], "Escape"),
    ("pause", "PAUSE", [], "Enter"),
]
SAMPLE_LIMIT_S = 30.0


def run_sample(name, wanted, keys, again, program):
    """Runs one sample with DIALOG=program; (what it gave, problems): its status and what its
    report wrote. The copy's report-* helpers (not samples) also append what they write to a
    file, which is what is compared: the screen the boxes leave differs by design."""
    scratch = tempfile.mkdtemp(prefix="samples-")
    problems = []
    try:
        folder = os.path.join(scratch, "examples")
        shutil.copytree(SAMPLES_FOLDER, folder)
        report = os.path.join(scratch, "report")
        for helper in os.listdir(folder):
            if helper.startswith("report-"):
                path = os.path.join(folder, helper)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                with open(path, "w", encoding="utf-8") as f:
                    f.write("{\n" + text + "\n} | tee -a " + report + "\n")
        out = os.path.join(scratch, "out")
        env = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "DIALOG": program,
               "LANG": "C.UTF-8", "HOME": scratch}
        tmux = Tmux(scratch, 25, 80)
        tmux.start(f"cd {folder} && sh ./{name}; echo $? >{out}.status", env)
        try:
            if wait_for(tmux, wanted) is None and not os.path.exists(out + ".status"):
                problems.append(f"'{wanted}' never on screen; the screen:\n{tmux.screen()}")
            else:
                tmux.keys(keys)
            deadline = time.monotonic() + SAMPLE_LIMIT_S
            while not os.path.exists(out + ".status") and time.monotonic() < deadline:
                if again is not None:
                    tmux.keys([again])
                else:
                    time.sleep(0.1)
            status = open(out + ".status").read().strip() if os.path.exists(out + ".status") \
                else "still running"
        finally:
            tmux.stop()
        written = open(report, encoding="utf-8", errors="replace").read() \
            if os.path.exists(report) else ""
        return f"status {status}, report {written!r}", problems
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


# pythondialog (Debian's python3-dialog) on the program: it must start (it reads the version)
# and give what it gives on the real dialog for the boxes below, with the same keys.
PYTHONDIALOG_SCRIPT = """
import sys, dialog
d = dialog.Dialog(dialog=sys.argv[1])
results = [d.yesno("Send the fruit?"),
           d.inputbox("Your name:", init="Ada"),
           d.menu("Pick a fruit:", choices=[("apple", "Apple"), ("banana", "Banana")]),
           d.checklist("Colours:", choices=[("red", "", False), ("green", "", True)]),
           d.msgbox("Done.")]
with open(sys.argv[2], "w") as out:
    out.write(repr(results))
"""
PYTHONDIALOG_STEPS = [("Send the fruit?", ["Enter"]), ("Your name:", ["=x", "Enter"]),
                      ("Pick a fruit:", ["Down", "Enter"]), ("Colours:", ["Space", "Enter"]),
                      ("Done.", ["Enter"])]


def run_pythondialog(program):
    scratch = tempfile.mkdtemp(prefix="pythondialog-")
    problems = []
    try:
        script = os.path.join(scratch, "boxes.py")
        with open(script, "w") as f:
            f.write(PYTHONDIALOG_SCRIPT)
        out = os.path.join(scratch, "out")
        env = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin",
               "LANG": "C.UTF-8", "HOME": scratch}
        tmux = Tmux(scratch, 25, 80)
        tmux.start(f"python3 {script} {program} {out} 2>{out}.err; echo $? >{out}.status", env)
        try:
            for text, keys in PYTHONDIALOG_STEPS:
                if wait_for(tmux, text) is None:
                    problems.append(f"'{text}' never on screen; the screen:\n{tmux.screen()}")
                    break
                tmux.keys(keys)
            deadline = time.monotonic() + STEP_LIMIT_S
            while not os.path.exists(out + ".status") and time.monotonic() < deadline:
                time.sleep(0.05)
        finally:
            tmux.stop()
        errors = open(out + ".err", encoding="utf-8", errors="replace").read() \
            if os.path.exists(out + ".err") else ""
        if errors:
            problems.append(f"on standard error: {errors[-2000:]!r}")
        return (open(out).read() if os.path.exists(out) else "(none)"), problems
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--box", required=True, help="the textwin-box program")
    parser.add_argument("--only", help="run the cases whose name holds this")
    parser.add_argument("--real-only", action="store_true",
                        help="run the real programs alone (to check the cases themselves)")
    args = parser.parse_args()
    box = os.path.abspath(args.box)
    real = {p: shutil.which(p) for p in ("dialog", "whiptail")}
    for personality, path in real.items():
        if path is None:
            print(f"clients: {personality} is missing (scripts/install-deps.sh installs it)")
            return 1
    failures = 0
    runs = 0

    def report(name, problems):
        nonlocal failures, runs
        runs += 1
        if problems:
            failures += 1
            print(f"FAIL {name}")
            for problem in problems:
                print("    " + problem.replace("\n", "\n    "))
        else:
            print(f"ok   {name}")

    for case in DEBCONF_CASES:
        if args.only and args.only not in case["name"]:
            continue
        for personality in ("whiptail", "dialog"):
            for rows, cols in ((25, 80), (40, 120)):
                name, reference, problems = check_debconf(case, personality,
                                                          real[personality], rows, cols,
                                                          "the real one")
                report(name, problems)
                if not args.real_only:
                    name, _, problems = check_debconf(case, personality, box, rows, cols,
                                                      "textwin-box", reference)
                    report(name, problems)

    if not args.only or args.only in "debconf-apt-progress":
        for personality in ("whiptail", "dialog"):
            programs = [("the real one", real[personality])]
            if not args.real_only:
                programs.append(("textwin-box", box))
            for label, program in programs:
                report(f"debconf-apt-progress as {personality}, {label}",
                       run_apt_progress(personality, program))

    for name, wanted, keys, again in SAMPLE_CASES:
        if args.only and args.only not in name:
            continue
        real_result, real_problems = run_sample(name, wanted, keys, again, real["dialog"])
        report(f"sample {name}, the real dialog: {real_result}", real_problems)
        if args.real_only:
            continue
        result, problems = run_sample(name, wanted, keys, again, box)
        if result != real_result:
            problems.append(f"{result}, where the real dialog gives {real_result}")
        report(f"sample {name}, textwin-box", problems)
    if not args.only or args.only in "pythondialog":
        real_result, real_problems = run_pythondialog(real["dialog"])
        report(f"pythondialog, the real dialog: {real_result}", real_problems)
        if args.real_only:
            return 1 if failures else 0
        result, problems = run_pythondialog(box)
        if result != real_result:
            problems.append(f"{result}, where the real dialog gives {real_result}")
        report("pythondialog, textwin-box", problems)
    print(f"clients: {runs - failures} of {runs} runs as the case says")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
