#!/usr/bin/env python3
"""The reliability suite: runs the game (and carrom_stress, its in-process half) under
fuzzed scripts, bad command lines, damaged stores, SIGKILL, a monkey and whole matches,
in parallel, for a bounded time. Every run has a time limit; a hang is a failure. Each
failing case is saved as a file that reproduces it, printed with the command to replay it.
The last line printed is one JSON object with the figures. Exit 1 when anything failed.

Started by scripts/stress.sh, which builds the programs first."""

import argparse
import concurrent.futures
import json
import os
import random
import shutil
import signal
import sqlite3
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import time

MODES = ["fuzz", "cli", "store", "monkey", "soak", "kill"]
SANITIZER_MARKS = ("AddressSanitizer", "runtime error:", "LeakSanitizer", "UndefinedBehaviorSanitizer")
SOAK_KINDS = ["cpu0", "cpu1", "cpu2", "two", "challenge", "timetrial", "practice"]
HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "stress", "corpus")


class Tally:
    """Counts per mode, shared by the worker threads."""

    def __init__(self, out_dir):
        self.lock = threading.Lock()
        self.modes = {}
        self.failures = 0
        self.out_dir = out_dir
        self.serial = 0

    def add(self, mode, **counts):
        with self.lock:
            entry = self.modes.setdefault(mode, {"runs": 0, "failures": 0})
            for key, value in counts.items():
                entry[key] = entry.get(key, 0) + value
            self.failures += counts.get("failures", 0)

    def runs(self, mode):
        with self.lock:
            return self.modes.get(mode, {}).get("runs", 0)

    def count(self, mode, key):
        with self.lock:
            return self.modes.get(mode, {}).get(key, 0)

    def fail(self, mode, what, replay, files=()):
        """Records one failure: its files are copied into the output folder, and a
        replay script is written next to them."""
        with self.lock:
            self.serial += 1
            case = os.path.join(self.out_dir, "%s-%03d" % (mode, self.serial))
            self.modes.setdefault(mode, {"runs": 0, "failures": 0})["failures"] += 1
            self.failures += 1
        os.makedirs(case, exist_ok=True)
        for name, source in files:
            target = os.path.join(case, name)
            if os.path.isdir(source):
                shutil.copytree(source, target, symlinks=True, dirs_exist_ok=True)
            elif os.path.lexists(source):
                shutil.copyfile(source, target, follow_symlinks=False)
        command = replay(case) if callable(replay) else replay
        with open(os.path.join(case, "replay.sh"), "w") as f:
            f.write("#!/usr/bin/env bash\n# %s\ncd \"$(dirname \"$0\")\"\n%s\n" % (what.replace("\n", " "), command))
        print("FAIL %s: %s\n  reproduce: bash %s/replay.sh" % (mode, what, case), flush=True)


MEMORY_LIMIT = [0]


def limit_memory():
    if MEMORY_LIMIT[0] > 0:
        import resource
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT[0], MEMORY_LIMIT[0]))


def run(command, timeout, cwd=None, env=None, stdin=subprocess.DEVNULL):
    """Runs a program with a time limit; returns (code, stdout, stderr, hung). A program
    past its limit is killed with its whole process group. Its address space is bounded
    (--memory-limit), so a run that reads without end fails instead of filling the machine."""
    process = subprocess.Popen(command, cwd=cwd, env=env, stdin=stdin, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, start_new_session=True, preexec_fn=limit_memory)
    try:
        out, err = process.communicate(timeout=timeout)
        return process.returncode, out.decode("utf-8", "replace"), err.decode("utf-8", "replace"), False
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        out, err = process.communicate()
        return process.returncode, out.decode("utf-8", "replace"), err.decode("utf-8", "replace"), True


def crashed(code, err):
    """A signal, an abort, or a sanitizer report."""
    return code < 0 or code >= 128 or any(mark in err for mark in SANITIZER_MARKS)


def clean_env(home):
    env = {k: v for k, v in os.environ.items() if k not in ("XDG_DATA_HOME",)}
    env["HOME"] = home
    env.setdefault("MESA_SHADER_CACHE_DISABLE", "true")
    return env


# --- fuzz ------------------------------------------------------------------------------

class ScriptMaker:
    """Input scripts: grammatical ones over every command, path and operation, and byte
    mutations of valid ones."""

    def __init__(self, names):
        self.ops = [line.split()[1:] for line in names if line.startswith("op ")]
        self.paths = [line.split(" ", 1)[1] for line in names if line.startswith("path ")]

    def number(self, rnd):
        return rnd.choice([
            str(rnd.randint(0, 1280)), str(rnd.randint(0, 720)), "%.3f" % rnd.uniform(0, 2000),
            "0", "-1", "-0", "1e9", "1e38", "1e39", "3.4e38", "1e-45", "nan", "inf", "-inf", "+1",
            "0x1p31", "3000000000", "2147483647", "-2147483648", "99999999999", ".5", "5.", "1e",
            "", "١", "1_000", "0.0000001", "%d" % rnd.randint(-10**6, 10**6),
        ])

    def argument(self, rnd, kind):
        if kind == "int" and rnd.random() < 0.7:
            return str(rnd.choice([0, 1, 2, 3, 5, 9, 18, 19, 29, 30, -1, 10**9, 2**31 - 1]))
        if kind == "float" and rnd.random() < 0.7:
            return "%.3f" % rnd.uniform(-2, 3)
        if kind == "string" and rnd.random() < 0.7:
            return rnd.choice(["InGame", "MainMenu", "Settings", "Pause", "MessageBox", "Nowhere", "x" * 300])
        return self.number(rnd)

    def grammatical(self, rnd):
        lines = []
        frame = 0
        down = False
        for _ in range(rnd.randint(1, 60)):
            if rnd.random() < 0.97:
                frame += rnd.choice([0, 0, 1, 1, 2, 3, 5, 10, 20, 40])
            else:
                frame = rnd.choice([frame - 1, 0, 2**31 - 1, -1, frame + 10**6])
            command = rnd.choice(["touch", "touch", "touch", "key", "click", "click", "text",
                                  "slider", "call", "call", "call", "comment"])
            if command == "touch":
                x = self.number(rnd) if rnd.random() < 0.2 else str(rnd.randint(0, 1280))
                y = self.number(rnd) if rnd.random() < 0.2 else str(rnd.randint(0, 720))
                if rnd.random() < 0.05:
                    x = rnd.choice(["100000", "1e30", "65536"])
                if not down or rnd.random() < 0.05:
                    lines.append("%d touch-down %s %s" % (frame, x, y))
                    down = True
                elif rnd.random() < 0.6:
                    lines.append("%d touch-move %s %s" % (frame, x, y))
                else:
                    lines.append("%d touch-up" % frame)
                    down = False
            elif command == "key":
                lines.append("%d key %s" % (frame, rnd.choice(["back", "back", "home"])))
            elif command in ("click", "text", "slider"):
                path = rnd.choice(self.paths) if rnd.random() < 0.95 else "Canvas/Nowhere"
                if command == "click":
                    lines.append("%d click %s" % (frame, path))
                elif command == "text":
                    lines.append("%d text %s %s" % (frame, path, rnd.choice(["Asha", "", "  spaced  ", "x" * 200, "\u00e9\u4e2d"])))
                else:
                    lines.append("%d slider %s %s" % (frame, path, self.number(rnd) if rnd.random() < 0.3 else "%.2f" % rnd.random()))
            elif command == "call":
                name, kind = rnd.choice(self.ops) if rnd.random() < 0.97 else ("noSuchOperation", "none")
                if kind == "none" and rnd.random() < 0.9:
                    lines.append("%d call %s" % (frame, name))
                else:
                    lines.append("%d call %s %s" % (frame, name, self.argument(rnd, kind)))
            else:
                lines.append("# a comment")
        return ("\n".join(lines) + "\n").encode()

    def mutated(self, rnd):
        data = bytearray(self.grammatical(rnd))
        kind = rnd.randrange(8)
        if kind == 0 and data:
            del data[rnd.randrange(len(data)):]
        elif kind == 1:
            for _ in range(rnd.randint(1, 8)):
                if data:
                    data[rnd.randrange(len(data))] = rnd.randrange(256)
        elif kind == 2:
            data += b"0 text Canvas/EnterName/BG/Group/NamePlayer1 " + b"x" * 100000 + b"\n"
        elif kind == 3:
            data = data.replace(b"\n", b"\r\n")
        elif kind == 4:
            data = bytearray()
        elif kind == 5:
            data += bytes(rnd.randrange(256) for _ in range(rnd.randint(1, 200)))
        elif kind == 6:
            data = data.replace(b" ", b"\t")
        else:
            data += b"\0"
        return bytes(data)


def lines_of(data):
    return data.count(b"\n") + (0 if data.endswith(b"\n") or not data else 1)


def fuzz_batch(ctx, rnd, tally):
    maker = ctx.maker
    work = tempfile.mkdtemp(prefix="fuzz-", dir=ctx.scratch)
    files = []
    if ctx.corpus_pending:
        with ctx.lock:
            corpus, ctx.corpus_pending = ctx.corpus_pending, []
        files.extend(corpus)
    for i in range(ctx.fuzz_scripts):
        data = maker.grammatical(rnd) if rnd.random() < 0.5 else maker.mutated(rnd)
        path = os.path.join(work, "s%03d.txt" % i)
        with open(path, "wb") as f:
            f.write(data)
        files.append(path)
    remaining = files
    while remaining:
        code, out, err, hung = run([ctx.tool, "play"] + remaining, timeout=240)
        started = [json.loads(l)["start"] for l in out.splitlines() if l.startswith('{"start"')]
        for line in out.splitlines():
            if line.startswith('{"failure"'):
                finding = json.loads(line)
                name = finding["detail"].split(":")[0].split(" ")[0]
                tally.fail("fuzz", finding["failure"] + ": " + finding["detail"],
                           "%s play script.txt" % ctx.tool, [("script.txt", name)])
        done = any(l.startswith('{"done"') for l in out.splitlines())
        tally.add("fuzz", runs=len(started))
        if done:
            break
        last = started[-1] if started else remaining[0]
        why = "hung" if hung else "crashed (exit %d)" % code
        tally.fail("fuzz", "carrom_stress %s on a script: %s" % (why, err.strip()[-500:]),
                   "%s play script.txt" % ctx.tool, [("script.txt", last)])
        remaining = remaining[remaining.index(last) + 1:] if last in remaining else []
    # The program itself on a few of them: a refusal is exit 2 with the line, a valid
    # script runs to its end; nothing crashes, hangs or trips a sanitizer.
    for path in rnd.sample(files, min(len(files), ctx.binary_scripts)):
        data_dir = tempfile.mkdtemp(prefix="data-", dir=work)
        command = [ctx.binary, "--headless", "--frames", "240", "--seed", str(rnd.randrange(1000)),
                   "--data-dir", data_dir, "--input", path]
        code, out, err, hung = run(command, timeout=ctx.run_limit, env=clean_env(data_dir))
        with open(path, "rb") as f:
            data = f.read()
        problem = None
        if hung:
            problem = "hung"
        elif crashed(code, err):
            problem = "crashed (exit %d): %s" % (code, err.strip()[-400:])
        elif code == 2:
            import re
            found = re.search(r": line (\d+): ", err)
            if not found or not 1 <= int(found.group(1)) <= lines_of(data):
                problem = "refused without naming a line of the file: %s" % err.strip()[-300:]
        elif code != 0:
            problem = "exit %d: %s" % (code, err.strip()[-300:])
        tally.add("fuzz", runs=1, binary_runs=1)
        if problem:
            tally.fail("fuzz", problem, lambda case: "%s --headless --frames 240 --data-dir \"$(mktemp -d)\" --input script.txt" % ctx.binary,
                       [("script.txt", path)])
    shutil.rmtree(work, ignore_errors=True)


# --- cli -------------------------------------------------------------------------------

def snapshot(root):
    out = set()
    for base, dirs, files in os.walk(root):
        for name in dirs + files:
            out.add(os.path.relpath(os.path.join(base, name), root))
    return out


def cli_cases(ctx):
    """(name, arguments builder, check). Each builder gets the case's folder and returns
    the argument list and, optionally, the option the message must name."""
    bad_values = {
        "--frames": ["-1", "0", "99999999999999999999", "1e309", "nan", "", "0x10", "1.5", "abc"],
        "--frame-dt": ["-1", "0", "1e309", "nan", "", "inf", "2", "0x1p-3"],
        "--seed": ["-1", "1e309", "", "nan", "99999999999999999999999", "0x10"],
        "--window": ["0x0", "99999x99999", "-5x5", "", "1280", "axb", "1e309x720", "nan x nan", "1280x720x3"],
        "--data-dir": [""],
        "--input": ["", "nosuch.txt"],
        "--dump-state": ["", "nosuchdir/state.json"],
        "--events": ["", "nosuchdir/events.jsonl"],
        "--screenshot": ["", "shot.jpg", "nosuchdir/shot.png"],
    }
    cases = []
    for option, values in bad_values.items():
        for value in values:
            cases.append(("%s %r" % (option, value), lambda d, o=option, v=value: ([o, v], o)))
    # A data dir that is a file is refused. One that cannot be made (a file in the way, or
    # under /proc, which holds for root as well) is a safe default instead: the game plays
    # and says that nothing will be saved.
    cases.append(("--data-dir a file", lambda d: (["--data-dir", os.path.join(d, "afile")], "--data-dir")))
    cases.append(("--data-dir inside a file", lambda d: (["--data-dir", os.path.join(d, "afile", "sub")], "will not be saved", (0,))))
    cases.append(("--data-dir unwritable (under /proc)", lambda d: (["--data-dir", "/proc/carrom-data"], "will not be saved", (0,))))
    # Outputs that cannot be written are refused before the session runs.
    cases.append(("--dump-state into an unwritable folder", lambda d: (["--dump-state", "/proc/state.json"], "--dump-state")))
    cases.append(("--screenshot into an unwritable folder", lambda d: (["--screenshot", "/proc/shot.png"], "--screenshot")))
    # A full device opens fine and fails at the first write: an error, found when it happens.
    cases.append(("--events /dev/full", lambda d: (["--events", "/dev/full"], "/dev/full", (1, 2))))
    cases.append(("--dump-state /dev/full", lambda d: (["--dump-state", "/dev/full"], "/dev/full", (1, 2))))
    # The script: repeated options, endless or blocking files, a refused line.
    cases.append(("--frames given twice", lambda d: (["--frames", "1", "--frames", "2"], "--frames")))
    cases.append(("--input /dev/zero", lambda d: (["--input", "/dev/zero"], "--input")))
    cases.append(("--input a FIFO with no writer", lambda d: (["--input", os.path.join(d, "fifo")], "--input")))
    cases.append(("--input a directory", lambda d: (["--input", d], "--input")))
    cases.append(("--input a script refused at the scene check", lambda d: (["--input", os.path.join(d, "nowhere.txt")], "line 1")))
    cases.append(("an unknown option", lambda d: (["--no-such-option"], "--no-such-option")))
    return cases


def cli_prepare(d):
    with open(os.path.join(d, "afile"), "w") as f:
        f.write("not a folder\n")
    os.mkfifo(os.path.join(d, "fifo"))
    with open(os.path.join(d, "nowhere.txt"), "w") as f:
        f.write("0 click Canvas/Nowhere\n")


def cli_batch(ctx, rnd, tally):
    for name, build in cli_cases(ctx):
        d = tempfile.mkdtemp(prefix="cli-", dir=ctx.scratch)
        cli_prepare(d)
        home = os.path.join(d, "home")
        os.mkdir(home)
        built = build(d)
        args, names = built[0], built[1]
        codes = built[2] if len(built) > 2 else (2,)
        uses_data_dir = "--data-dir" in args
        command = [ctx.binary, "--headless", "--frames", "2"] + ([] if uses_data_dir else ["--data-dir", os.path.join(d, "data")]) + args
        if "--frames" in args:
            command = [ctx.binary, "--headless", "--data-dir", os.path.join(d, "data")] + args
        before = snapshot(d)
        code, out, err, hung = run(command, timeout=ctx.run_limit, cwd=d, env=clean_env(home))
        after = snapshot(d)
        problem = None
        if hung:
            problem = "hung"
        elif crashed(code, err):
            problem = "crashed (exit %d)" % code
        elif code not in codes:
            problem = "exit %d, not %s" % (code, " or ".join(map(str, codes)))
        elif names not in err:
            problem = "the message does not name %s: %s" % (names, err.strip()[:300])
        elif "At Most" in err or "bad_alloc" in err:
            problem = "an unreadable message: %s" % err.strip()[:300]
        elif after != before and codes == (2,):
            # Refused up front; a write that fails at its moment comes after the session ran.
            problem = "it created %s" % sorted(after - before)
        tally.add("cli", runs=1)
        if problem:
            quoted = " ".join("'%s'" % a.replace("'", "'\\''") for a in command)
            tally.fail("cli", "%s: %s" % (name, problem), quoted)
        shutil.rmtree(d, ignore_errors=True)
    # Where the data lives is said once when it is not the default: a relative folder is
    # resolved to an absolute one and named. A missing HOME leaves the data in the home the
    # user database gives, never under the working directory, which a relative path would
    # follow.
    for name, args, env_home, expect in [
        ("a relative --data-dir", ["--data-dir", "rel/data"], True, "rel/data"),
        ("no HOME", [], False, None),
    ]:
        d = tempfile.mkdtemp(prefix="cli-", dir=ctx.scratch)
        env = clean_env(os.path.join(d, "home"))
        if not env_home:
            del env["HOME"]
        before = snapshot(d)
        code, out, err, hung = run([ctx.binary, "--headless", "--frames", "2"] + args, timeout=ctx.run_limit, cwd=d, env=env)
        after = snapshot(d)
        real = os.path.realpath(d)
        problem = None
        if hung or crashed(code, err) or code != 0:
            problem = "exit %d" % code
        elif expect is not None and real not in err and d not in err:
            problem = "the absolute data folder under %s is not said: %r" % (d, err.strip()[:300])
        elif expect is None and after != before:
            problem = "data was made under the working directory: %s" % sorted(after - before)
        tally.add("cli", runs=1)
        if problem:
            tally.fail("cli", "%s: %s" % (name, problem), "cd \"$(mktemp -d)\" && %s %s --headless --frames 2 %s" % ("env -u HOME" if not env_home else "", ctx.binary, " ".join(args)))
        shutil.rmtree(d, ignore_errors=True)


# --- store -----------------------------------------------------------------------------

def make_real_store(ctx):
    """A prefs.sqlite3 the game itself wrote, with settings, names and statistics in it."""
    d = os.path.join(ctx.scratch, "real-store")
    os.makedirs(d, exist_ok=True)
    script = os.path.join(ctx.scratch, "real-store.txt")
    with open(script, "w") as f:
        f.write("40 call onSensitivitySliderValueChange 1.25\n41 call onClickSelControlBtns 1\n"
                "42 call onClickSelControlContinue\n43 call onStrikerSelected 2\n"
                "44 call setGameMode 2\n45 call setModeType 2\n46 call startNewGame\n")
    code, out, err, hung = run([ctx.binary, "--headless", "--frames", "120", "--data-dir", d, "--input", script],
                               timeout=ctx.run_limit * 2, env=clean_env(d))
    if code != 0 or hung:
        raise SystemExit("stress: the game could not make a store to damage (exit %d): %s" % (code, err[-300:]))
    return os.path.join(d, "prefs.sqlite3")


def healthy(path):
    """Whether SQLite itself finds the file (and its -wal) whole, read from a copy."""
    d = tempfile.mkdtemp()
    try:
        for suffix in ("", "-wal"):
            if os.path.isfile(path + suffix):
                shutil.copyfile(path + suffix, os.path.join(d, "p" + suffix))
        if not os.path.isfile(os.path.join(d, "p")):
            return not os.path.lexists(path)
        con = sqlite3.connect(os.path.join(d, "p"))
        try:
            ok = con.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
            header = open(os.path.join(d, "p"), "rb").read(20)
            if len(header) == 20 and header.startswith(b"SQLite format 3\0") and (header[18] not in (1, 2) or header[19] not in (1, 2)):
                ok = False
            return ok
        finally:
            con.close()
    except (sqlite3.Error, ValueError):
        # ValueError: SQLite's message about a damaged schema may quote bytes that are
        # not UTF-8, and Python cannot even decode the error.
        return False
    finally:
        shutil.rmtree(d, ignore_errors=True)


def damage(rnd, real, d):
    """Writes a damaged copy of the real store into d; returns what was done."""
    target = os.path.join(d, "prefs.sqlite3")
    shutil.copyfile(real, target)
    data = bytearray(open(real, "rb").read())
    page = struct.unpack(">H", bytes(data[16:18]))[0] or 65536
    kind = rnd.randrange(12)

    def sql(statement, *params):
        con = sqlite3.connect(target)
        con.execute(statement, params)
        con.commit()
        con.close()

    if kind == 0:
        del data[rnd.randrange(len(data)):]
        what = "truncated"
    elif kind == 1:
        for _ in range(rnd.randint(1, 20)):
            data[rnd.randrange(len(data))] ^= 1 << rnd.randrange(8)
        what = "bytes flipped"
    elif kind == 2:
        p = rnd.randrange(len(data) // page)
        data[p * page:(p + 1) * page] = bytes(page)
        what = "page %d zeroed" % p
    elif kind == 3:
        sql("DROP TABLE prefs")
        return "the table missing"
    elif kind == 4:
        key = rnd.choice(["selectedStriker", "chosenAvatar0", "selectedCue0", "curChallengeLevel", "guideType",
                          "controlMode0", "handMode1", "startupCounter", "sensitivityValue", "soundEnabled"])
        value = rnd.choice([10**9, -1, -10**9, 2**40, 1.5, float("inf"), "text", b"\x00\x01", None, 2**31, -2**31 - 1, 29, 30])
        sql("INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)", key, value)
        return "%s = %r" % (key, value)
    elif kind == 5:
        sql("INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)", "playerNames0", "x" * rnd.choice([0, 1000, 1000000]))
        return "a huge name"
    elif kind == 6:
        os.remove(target)
        os.mkdir(target)
        return "a directory in its place"
    elif kind == 7:
        # A stale -wal of another database next to it.
        other = os.path.join(d, "other.sqlite3")
        con = sqlite3.connect(other)
        con.execute("PRAGMA journal_mode=WAL")
        con.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)")
        con.execute("INSERT INTO prefs VALUES('startupCounter', 99)")
        con.commit()
        shutil.copyfile(other + "-wal", target + "-wal")
        con.close()
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(other + suffix):
                os.remove(other + suffix)
        return "a stale -wal"
    elif kind == 8:
        data[18] = rnd.choice([0, 3, 200])
        what = "write version %d" % data[18]
    elif kind == 9:
        sql("PRAGMA writable_schema=ON")
        con = sqlite3.connect(target)
        con.execute("PRAGMA writable_schema=ON")
        con.execute("UPDATE sqlite_master SET sql = 'CREATE TABLE prefs(key INTEGER, value REAL)' WHERE name = 'prefs'")
        con.commit()
        con.close()
        return "the table's declaration changed"
    elif kind == 10:
        # An index entry changed: damage only the full check sees.
        at = data.find(b"startupCounter", 2 * page)
        if at < 0:
            at = data.find(b"startupCounter")
        data[at] = ord("r")
        what = "an index entry changed"
    else:
        data = bytearray(os.urandom(rnd.choice([1, 100, 4096])))
        what = "random bytes"
    with open(target, "wb") as f:
        f.write(data)
    return what


def store_batch(ctx, rnd, tally):
    for _ in range(5 if ctx.monkey_events < 5000 else 20):
        d = tempfile.mkdtemp(prefix="store-", dir=ctx.scratch)
        what = damage(rnd, ctx.real_store, d)
        target = os.path.join(d, "prefs.sqlite3")
        keep = os.path.join(ctx.scratch, "damaged-" + os.path.basename(d))
        shutil.copytree(d, keep, symlinks=True)
        was_healthy = healthy(target)
        damaged_bytes = open(target, "rb").read() if os.path.isfile(target) else None
        command = [ctx.binary, "--headless", "--frames", "30", "--data-dir", d, "--dump-state", "-"]
        code, out, err, hung = run(command, timeout=ctx.run_limit, env=clean_env(d))
        problem = None
        if hung:
            problem = "hung"
        elif crashed(code, err):
            problem = "crashed (exit %d): %s" % (code, err.strip()[-300:])
        elif code != 0:
            problem = "did not start (exit %d): %s" % (code, err.strip()[-300:])
        else:
            try:
                state = json.loads(out.strip().splitlines()[-1])
            except (ValueError, IndexError):
                state = None
            if not isinstance(state, dict):
                problem = "no state dumped"
            else:
                problem = out_of_range(state)
            aside = [n for n in os.listdir(d) if n.startswith("prefs.sqlite3.corrupt-") and not n.endswith(("-wal", "-shm"))]
            if problem is None and not was_healthy:
                if not aside:
                    problem = "a damaged store was not kept aside"
                elif damaged_bytes is not None and not any(open(os.path.join(d, n), "rb").read() == damaged_bytes for n in aside if os.path.isfile(os.path.join(d, n))):
                    problem = "the copy kept aside is not the damaged file"
                elif "kept as" not in err and "not be saved" not in err:
                    problem = "no notice that the store was kept aside: %r" % err.strip()[:300]
            if problem is None and aside == [] and not healthy(target):
                problem = "the store is damaged after the game ran on it"
        tally.add("store", runs=1)
        if problem:
            tally.fail("store", "%s: %s" % (what, problem),
                       "d=\"$(mktemp -d)\"; cp -a data/. \"$d\"; %s --headless --frames 30 --data-dir \"$d\" --dump-state -" % ctx.binary,
                       [("data", keep)])
        shutil.rmtree(d, ignore_errors=True)
        shutil.rmtree(keep, ignore_errors=True)


def out_of_range(state):
    """Stored values the game took in must be within what it can use."""
    checks = {"curChallengeLevel": (0, 29), "guideType": (0, 3), "aiDifficulty": (0, 2),
              "startupCounter": (1, 2**31 - 1), "totalBallsPocketed": (-2**31, 2**31 - 1)}
    for key, (lo, hi) in checks.items():
        value = state.get(key)
        if not isinstance(value, int) or isinstance(value, bool) or not lo <= value <= hi:
            return "%s is %r" % (key, value)
    for key in ("chosenAvatar", "controlMode", "handMode"):
        values = state.get(key)
        if not isinstance(values, list) or any(not isinstance(v, int) or v < 0 or v > 20 for v in values):
            return "%s is %r" % (key, values)
    value = state.get("sensitivityValue")
    if not isinstance(value, (int, float)) or value != value or abs(value) > 1e30:
        return "sensitivityValue is %r" % value
    return None


# --- kill ------------------------------------------------------------------------------

KILL_SCRIPT = """0 call setGameMode 2
0 call setModeType 2
{f1} call onSensitivitySliderValueChange {sens}
{f1} call onClickSelControlBtns {control}
{f2} call onClickSelControlContinue
{f2} call onStrikerSelected {striker}
{f3} call startNewGame
{f3} call askResetStats
{f4} call messageBoxOnYes
"""


def kill_batch(ctx, rnd, tally, slot):
    d = os.path.join(ctx.scratch, "kill-%d" % slot)
    os.makedirs(d, exist_ok=True)
    prefs = os.path.join(d, "prefs.sqlite3")
    for _ in range(5 if ctx.monkey_events < 5000 else 20):
        before = counter(prefs)
        script = os.path.join(ctx.scratch, "kill-%d.txt" % slot)
        with open(script, "w") as f:
            f.write(KILL_SCRIPT.format(f1=rnd.randint(1, 30), f2=rnd.randint(31, 60), f3=rnd.randint(61, 90),
                                       f4=rnd.randint(91, 200), sens="%.2f" % rnd.uniform(0.1, 2),
                                       control=rnd.randint(0, 2), striker=rnd.randint(0, 5)))
        events = os.path.join(ctx.scratch, "kill-%d.jsonl" % slot)
        command = [ctx.binary, "--headless", "--frame-dt", "0.0166667", "--frames", str(rnd.randint(1, 600)),
                   "--data-dir", d, "--input", script, "--events", events, "--seed", str(rnd.randrange(10**6))]
        process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   env=clean_env(d), start_new_session=True)
        time.sleep(rnd.uniform(0.0, 0.35))
        os.killpg(process.pid, signal.SIGKILL)
        _, err = process.communicate()
        err = err.decode("utf-8", "replace")
        keep = os.path.join(ctx.scratch, "kill-%d-copy" % slot)
        shutil.rmtree(keep, ignore_errors=True)
        shutil.copytree(d, keep)
        # The game counts its start in its first frame; the scene's event comes before that
        # (before the store is even open), so only an event of a later frame proves it.
        started = False
        if os.path.isfile(events):
            with open(events, encoding="utf-8", errors="replace") as f:
                for line in f:
                    try:
                        if json.loads(line).get("frame", 0) >= 1:
                            started = True
                            break
                    except ValueError:
                        break  # the kill cut the last line short
        problem = None
        if any(mark in err for mark in SANITIZER_MARKS):
            problem = "a sanitizer report before the kill: %s" % err[-300:]
        # The next start succeeds on the file as the kill left it, with no notice of damage.
        code, out, err2, hung = run([ctx.binary, "--headless", "--frames", "2", "--data-dir", d, "--dump-state", "-"],
                                    timeout=ctx.run_limit, env=clean_env(d))
        after = None
        if problem is None:
            if hung or code != 0:
                problem = "the next start failed (exit %d): %s" % (code, err2.strip()[-300:])
            elif "could not be read" in err2 or "not be saved" in err2:
                problem = "the next start found the store damaged: %s" % err2.strip()[-300:]
            else:
                try:
                    after = json.loads(out.strip().splitlines()[-1]).get("startupCounter")
                except (ValueError, IndexError):
                    problem = "no state after the next start"
        if problem is None:
            # The killed run counted its start if it got that far; the next start counts one more.
            low = before + (2 if started else 1)
            if not isinstance(after, int) or not low <= after <= before + 2:
                problem = "startupCounter went from %d to %r (killed run %s)" % (
                    before, after, "had started" if started else "may not have started")
        if problem is None:
            con = sqlite3.connect(prefs)
            result = con.execute("PRAGMA integrity_check").fetchone()[0]
            con.close()
            if result != "ok":
                problem = "integrity_check: %s" % result
        tally.add("kill", runs=1)
        if problem:
            tally.fail("kill", problem, "%s --headless --frames 2 --data-dir data --dump-state -" % ctx.binary,
                       [("data", keep), ("script.txt", script)])
            shutil.rmtree(d, ignore_errors=True)
            os.makedirs(d, exist_ok=True)
        shutil.rmtree(keep, ignore_errors=True)
        if os.path.exists(events):
            os.remove(events)


def counter(prefs):
    if not os.path.exists(prefs):
        return 0
    con = sqlite3.connect(prefs)
    try:
        row = con.execute("SELECT value FROM prefs WHERE key = 'startupCounter'").fetchone()
        return row[0] if row and isinstance(row[0], int) else 0
    finally:
        con.close()


# --- monkey and soak -------------------------------------------------------------------

def tool_batch(ctx, tally, mode, args, count_key, timeout):
    command = [ctx.tool, mode] + [str(a) for a in args]
    code, out, err, hung = run(command, timeout=timeout)
    lines = out.splitlines()
    done = [json.loads(l) for l in lines if l.startswith('{"done"')]
    replay = " ".join(command)
    for line in lines:
        if line.startswith('{"failure"'):
            finding = json.loads(line)
            tally.fail(mode, "%s: %s" % (finding["failure"], finding["detail"]), replay)
    if done:
        tally.add(mode, runs=1, **{count_key: done[0][count_key]})
    else:
        tally.add(mode, runs=1)
        tally.fail(mode, "%s %s: %s" % (replay, "hung" if hung else "crashed (exit %d)" % code, err.strip()[-500:]), replay)


def monkey_batch(ctx, rnd, tally):
    tool_batch(ctx, tally, "monkey", [ctx.monkey_events, rnd.randrange(2**32)], "events", timeout=max(60, ctx.run_limit * 20))


def soak_batch(ctx, rnd, tally):
    with ctx.lock:
        kind = SOAK_KINDS[ctx.soak_next % len(SOAK_KINDS)]
        ctx.soak_next += 1
    tool_batch(ctx, tally, "soak", [kind, ctx.soak_matches, rnd.randrange(2**32)], "matches", timeout=max(120, ctx.run_limit * 40))


# --- driver ----------------------------------------------------------------------------

class Context:
    pass


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=60, help="about how long in all (default 60)")
    parser.add_argument("--only", default=",".join(MODES), help="modes to run, comma-separated")
    parser.add_argument("--binary", required=True, help="the game")
    parser.add_argument("--tool", required=True, help="carrom_stress")
    parser.add_argument("--seed", type=int, default=None, help="seed of the generated cases")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="runs at once")
    parser.add_argument("--until", default="", help="also run each mode until it has this many, e.g. fuzz=100000,monkey.events=1000000")
    parser.add_argument("--out", default=None, help="where failing cases are saved")
    parser.add_argument("--run-limit", type=float, default=30, help="seconds one run of the game may take")
    parser.add_argument("--memory-limit", type=int, default=4096,
                        help="MB of address space a run may take; 0: none (sanitizer builds bound it themselves)")
    args = parser.parse_args()

    modes = [m for m in args.only.split(",") if m]
    for m in modes:
        if m not in MODES:
            parser.error("unknown mode %r (modes: %s)" % (m, ",".join(MODES)))
    seed = args.seed if args.seed is not None else random.randrange(2**31)
    for program in (args.binary, args.tool):
        if not os.access(program, os.X_OK):
            parser.error("%s is not a program" % program)

    MEMORY_LIMIT[0] = args.memory_limit * 1024 * 1024
    ctx = Context()
    ctx.binary = os.path.abspath(args.binary)
    ctx.tool = os.path.abspath(args.tool)
    ctx.run_limit = args.run_limit
    ctx.lock = threading.Lock()
    ctx.scratch = tempfile.mkdtemp(prefix="carrom-stress-")
    out_dir = os.path.abspath(args.out or os.path.join(os.getcwd(), "stress-failures", time.strftime("%Y%m%d-%H%M%S")))
    tally = Tally(out_dir)
    # Short runs take small batches, so the last batch started before the end does not
    # run far past it (a sanitizer build is several times slower).
    short = args.seconds < 600 and not args.until
    ctx.binary_scripts = 4
    ctx.fuzz_scripts = 50 if short else 200
    ctx.monkey_events = 1000 if short else 5000
    ctx.soak_matches = 1 if short else 3
    ctx.soak_next = 0
    ctx.corpus_pending = sorted(os.path.join(CORPUS, n) for n in os.listdir(CORPUS)) if os.path.isdir(CORPUS) else []
    code, out, err, hung = run([ctx.tool, "names"], timeout=60)
    if code != 0:
        tally.fail("fuzz", "carrom_stress names failed (exit %d): %s" % (code, err.strip()[-300:]), "%s names" % ctx.tool)
        out = ""
    ctx.maker = ScriptMaker(out.splitlines())
    if not ctx.maker.paths or not ctx.maker.ops:
        ctx.maker.paths = ctx.maker.paths or ["Canvas"]
        ctx.maker.ops = ctx.maker.ops or [["startNewGame", "none"]]
    ctx.real_store = None
    if "store" in modes:
        try:
            ctx.real_store = make_real_store(ctx)
        except SystemExit as e:
            tally.fail("store", str(e), "%s --headless --frames 120 --data-dir \"$(mktemp -d)\"" % ctx.binary)
            modes.remove("store")

    targets = {}
    for item in [t for t in args.until.split(",") if t]:
        key, _, value = item.partition("=")
        mode, _, counted = key.partition(".")
        targets[mode] = (counted or "runs", int(float(value)))

    start = time.monotonic()
    deadline = start + args.seconds
    batches = {"fuzz": fuzz_batch, "cli": cli_batch, "store": store_batch, "monkey": monkey_batch, "soak": soak_batch}
    # cli runs its whole table once per pass; it gets one pass unless time is left over.
    started = {m: 0 for m in modes}

    def wanted(mode):
        if mode in targets:
            key, value = targets[mode]
            if tally.count(mode, key) < value:
                return True
        # The command-line table is the same each pass: one pass unless a count asks more.
        return time.monotonic() < deadline and not (mode == "cli" and started["cli"] > 0)

    def worker(slot):
        rnd = random.Random(seed * 1000 + slot)
        turn = slot
        while True:
            pending = [m for m in modes if wanted(m) or started[m] == 0]
            if not pending:
                return
            mode = pending[turn % len(pending)]
            turn += 1
            with ctx.lock:
                started[mode] += 1
            try:
                if mode == "kill":
                    kill_batch(ctx, rnd, tally, slot)
                else:
                    batches[mode](ctx, rnd, tally)
            except Exception as e:  # a fault of the suite itself is a failure too
                tally.fail(mode, "the suite failed: %r" % e, "python3 %s --only %s --seed %d" % (os.path.abspath(__file__), mode, seed))

    jobs = max(1, args.jobs)
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for f in [pool.submit(worker, s) for s in range(jobs)]:
            f.result()

    shutil.rmtree(ctx.scratch, ignore_errors=True)
    summary = {"seconds": round(time.monotonic() - start, 1), "seed": seed,
               "modes": {m: tally.modes.get(m, {"runs": 0, "failures": 0})
                         for m in MODES if m in modes or m in tally.modes},
               "failures": tally.failures}
    if tally.failures:
        print("failing cases are in %s" % out_dir)
    print(json.dumps(summary, separators=(",", ":")), flush=True)
    return 1 if tally.failures else 0


if __name__ == "__main__":
    sys.exit(main())
