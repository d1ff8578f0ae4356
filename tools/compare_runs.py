#!/usr/bin/env python3
"""Plays the same scripted runs on two builds of the game and checks that their --events
and --dump-state output is byte-identical.

  tools/compare_runs.py OLD_CARROM NEW_CARROM [--matches 200] [--jobs 6]
                        [--ignore-key NAME ...] [--keep DIR]

The runs are every script in tools/runs/ (named scenes of the game: matches against the
computer, two-player matches, the solo modes, fouls, pauses and restarts) and a number of
seeded random matches: each picks a mode, then aims by swiping and strikes at a random
power at random moments, for long enough to pocket, foul, cover and win.

--ignore-key drops a key from every event and from the state dump before comparing, for
keys the newer build adds on purpose. Exit status 0 when every run matches.
"""

import argparse
import concurrent.futures
import json
import os
import random
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
RUNS = HERE / "runs"

# Frame numbers of the random matches: the match starts at frame 5 and is live by about
# frame 450 (the two-second wait and the four-second announcement).
START_FRAME = 5
FIRST_SHOT_FRAME = 480


def swipe(frame, x, y, dx, moves):
    lines = [f"{frame} touch-down {x} {y}"]
    for i in range(1, moves + 1):
        lines.append(f"{frame + i} touch-move {x + dx * i} {y}")
    lines.append(f"{frame + moves + 2} touch-up")
    return lines


def random_match(seed):
    """The input script and frame count of random match `seed`."""
    rng = random.Random(seed)
    # Classic against the computer and two-player matches most often: they have the rules.
    mode, mode_type = rng.choice(
        [(0, 0), (0, 0), (0, 1), (0, 1), (0, 1), (2, 2), (3, 2), (1, 2)])
    lines = [f"{START_FRAME} call setGameMode {mode}",
             f"{START_FRAME} call setModeType {mode_type}",
             f"{START_FRAME + 1} call startNewGame"]
    frame = FIRST_SHOT_FRAME
    shots = rng.randint(60, 240)
    for _ in range(shots):
        # A swipe turns the aim; then the strike after the aim has eased.
        x = rng.randint(300, 980)
        y = rng.randint(200, 520)
        dx = rng.choice([-1, 1]) * rng.randint(1, 12)
        moves = rng.randint(3, 25)
        lines += swipe(frame, x, y, dx, moves)
        frame += moves + 30
        power = round(rng.uniform(0.2, 1.0), 3)
        lines.append(f"{frame} call hitTheBall {power}")
        # Rests take two to seven seconds; the computer's turn about five more.
        frame += rng.randint(240, 700 if mode_type == 0 else 480)
    return "\n".join(lines) + "\n", frame + 600


def run(binary, script_path, frames, seed, out_dir):
    data = out_dir / "data"
    data.mkdir(parents=True, exist_ok=True)
    events = out_dir / "events.jsonl"
    state = out_dir / "state.json"
    proc = subprocess.run(
        [str(binary), "--headless", "--seed", str(seed), "--frames", str(frames),
         "--data-dir", str(data), "--input", str(script_path), "--events", str(events),
         "--dump-state", str(state)],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    return proc.returncode, events.read_bytes() if events.exists() else b"", \
        state.read_bytes() if state.exists() else b"", proc.stderr


def strip_keys(text, keys):
    if not keys:
        return text
    out = []
    for line in text.decode().splitlines():
        if not line.strip():
            out.append(line)
            continue
        obj = json.loads(line)
        for k in keys:
            obj.pop(k, None)
        out.append(json.dumps(obj, sort_keys=True))
    return "\n".join(out).encode()


def compare(name, script_text, frames, seed, args, work):
    run_dir = work / name
    run_dir.mkdir(parents=True, exist_ok=True)
    script = run_dir / "input.txt"
    script.write_text(script_text)
    results = []
    for side, binary in (("old", args.old), ("new", args.new)):
        results.append(run(binary, script, frames, seed, run_dir / side))
    (rc_old, ev_old, st_old, err_old), (rc_new, ev_new, st_new, err_new) = results
    problems = []
    if rc_old != rc_new:
        problems.append(f"exit {rc_old} vs {rc_new}: {err_new.decode()[:300]}")
    if strip_keys(ev_old, args.ignore_key) != strip_keys(ev_new, args.ignore_key):
        problems.append("events differ")
    if strip_keys(st_old, args.ignore_key) != strip_keys(st_new, args.ignore_key):
        problems.append("state differs")
    events = ev_new.count(b"\n")
    kinds = {}
    for line in ev_new.decode().splitlines():
        kind = json.loads(line).get("type")
        kinds[kind] = kinds.get(kind, 0) + 1
    return name, problems, events, kinds


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("old", type=Path)
    parser.add_argument("new", type=Path)
    parser.add_argument("--matches", type=int, default=200)
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--ignore-key", action="append", default=[])
    parser.add_argument("--keep", type=Path, help="keep the runs' output here")
    args = parser.parse_args()

    work = args.keep or Path(tempfile.mkdtemp(prefix="compare-runs-"))
    jobs = []
    for script in sorted(RUNS.glob("*.txt")):
        text = script.read_text()
        first = text.splitlines()[0]
        # The first line of a run names its frame count and seed: "# frames N seed S".
        parts = first.split()
        frames, seed = int(parts[2]), int(parts[4])
        jobs.append((script.stem, text, frames, seed))
    for i in range(args.matches):
        text, frames = random_match(i)
        jobs.append((f"random-{i:03d}", text, frames, 1000 + i))

    failures = 0
    totals = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(compare, *job, args, work) for job in jobs]
        for future in concurrent.futures.as_completed(futures):
            name, problems, events, kinds = future.result()
            for k, v in kinds.items():
                totals[k] = totals.get(k, 0) + v
            if problems:
                failures += 1
                print(f"DIFFERS {name}: {'; '.join(problems)}")
    print(f"{len(jobs)} runs, {failures} differ; events of the new build by type: "
          + ", ".join(f"{k} {v}" for k, v in sorted(totals.items())))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
