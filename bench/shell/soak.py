#!/usr/bin/env python3
"""The soak: the real program run headless on a copy of the sample game, phase after phase, each phase a run
fed seeded random input (clicks and drags, often on the controls the GUI layouts place, keys, typed text,
the wheel, focus changes) so that it wanders through the menus, their dialogs, the games and back. One user
data folder serves every phase, so each start reads what the phase before saved. After each phase it checks:
the program ended by itself or by its frame count without a crash, its standard error holds no sanitizer
report, every profile file still loads (the settings files' layout, "options.cfg" naming a profile, each
progress file read to its end with money not below zero), and its
memory stayed flat (the resident size in the second half of the run against the first half).

    bench/shell/soak.py [--minutes M] [--frames-per-phase N] [--seed S] [--build DIR] [--phase-timeout SECONDS]

Without --minutes it runs three phases. Prints one line per phase and a summary; exits 1 on a finding, keeping
the phase's input script, standard error and user data folder for replay (GAME_INPUT with the same GAME_SEED).
A sanitizer build (build-asan) makes the "no sanitizer report" check meaningful; the plain build runs faster.
"""
import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ET

from datafiles import resolve_in
from profilefiles import check_profiles, progress_files, read_progress_file

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLE = os.path.join(ROOT, "sample-data")

KEYS = ["Escape", "Return", "Space", "Backspace", "Tab", "Left", "Right", "Up", "Down", "Delete", "Home", "End",
        "A", "E", "Z", "1", "F1", "Left Shift"]
TEXT = ["Ann", "Bob", "Zoe", "x", ".svn", "options.cfg", "..", "a/b", "Ünï", "   ", "0123456789abcdef"]
SANITIZER = re.compile(r"ERROR: (Address|Leak|Thread|Memory)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")
# Resident size may grow by this much from the first half of a phase to its second before it counts as a leak.
MEMORY_SLACK_KB = 24 * 1024


def control_centres(data):
    """The centre of every control of every GUI layout, child layouts placed at their control."""
    centres = []

    def walk(path, ox, oy, depth):
        try:
            root = ET.parse(resolve_in(data, path)).getroot()
        except (ET.ParseError, OSError):
            return
        for c in root.iter("ctrl"):
            pos = c.find("pos")
            try:
                x = ox + int(float(pos.get("x", 0))) if pos is not None else ox
                y = oy + int(float(pos.get("y", 0))) if pos is not None else oy
                w = int(float(c.findtext("width", "0") or 0))
                h = int(float(c.findtext("height", "0") or 0))
            except ValueError:
                continue
            if 0 <= x + w // 2 < 1024 and 0 <= y + h // 2 < 768:
                centres.append((x + w // 2, y + h // 2))
            ext = c.findtext("ext_path")
            if ext and depth < 4:
                walk(ext, x, y, depth + 1)

    gui = os.path.join(data, "Data", "Gui")
    for folder, _, files in os.walk(gui):
        for name in files:
            if name.lower().endswith(".xml"):
                walk(os.path.relpath(os.path.join(folder, name), data), 0, 0, 0)
    return sorted(set(centres))


def input_script(rng, frames, centres):
    """Random input over the frames: a few events a second, most of them clicks."""
    lines = []
    frame = 5
    while frame < frames - 10:
        kind = rng.random()
        if kind < 0.45 and centres:
            x, y = rng.choice(centres)
            x += rng.randint(-6, 6)
            y += rng.randint(-4, 4)
            lines += [f"{frame} move {x} {y}", f"{frame + 2} press left", f"{frame + 4} release left"]
        elif kind < 0.60:
            x, y = rng.randrange(1024), rng.randrange(768)
            button = rng.choice(["left", "left", "right", "middle"])
            lines += [f"{frame} move {x} {y}", f"{frame + 1} press {button}", f"{frame + 3} release {button}"]
        elif kind < 0.70:
            x, y = rng.randrange(1024), rng.randrange(768)
            lines += [f"{frame} move {x} {y}", f"{frame + 1} press left"]
            for step in range(1, 6):
                lines.append(f"{frame + 1 + step * 2} move {rng.randrange(1024)} {rng.randrange(768)}")
            lines.append(f"{frame + 14} release left")
        elif kind < 0.80:
            key = rng.choice(KEYS)
            # Escape ends the program in some scenes: kept rare so a phase mostly runs its frames.
            if key == "Escape" and rng.random() < 0.7:
                key = "Return"
            lines += [f"{frame} keydown {key}", f"{frame + 2} keyup {key}"]
        elif kind < 0.88:
            lines.append(f"{frame} text {rng.choice(TEXT)}")
        elif kind < 0.95:
            lines += [f"{frame} move {rng.randrange(1024)} {rng.randrange(768)}", f"{frame + 1} wheel {rng.choice([-3, -1, 1, 2])}"]
        else:
            lines += [f"{frame} focus lost", f"{frame + rng.randint(2, 30)} focus gained"]
        frame += rng.randint(8, 40)
    lines.sort(key=lambda line: int(line.split(" ", 1)[0]))
    return "\n".join(lines) + "\n"


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def run_phase(args, phase, data, user, centres, keep):
    seed = args.seed * 1000 + phase
    rng = random.Random(seed)
    script = os.path.join(keep, f"phase{phase}.input")
    with open(script, "w") as f:
        f.write(input_script(rng, args.frames_per_phase, centres))
    env = dict(os.environ, GAME_HEADLESS="1", GAME_DATA=data, GAME_USER_DATA=user, GAME_INPUT=script,
               GAME_SEED=str(seed), GAME_FRAMES=str(args.frames_per_phase), SDL_VIDEODRIVER="offscreen",
               SDL_AUDIODRIVER="dummy", LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "0"))
    errors_path = os.path.join(keep, f"phase{phase}.stderr")
    trace_path = os.path.join(keep, f"phase{phase}.trace")
    env["GAME_TRACE"] = trace_path
    start = time.time()
    with open(errors_path, "w") as errors:
        proc = subprocess.Popen([os.path.join(args.build, "bin", "game")], env=env, stdout=subprocess.DEVNULL,
                                stderr=errors)
        samples = []

        def sample():
            while proc.poll() is None:
                kb = resident_kb(proc.pid)
                if kb:
                    samples.append(kb)
                time.sleep(0.5)

        sampler = threading.Thread(target=sample, daemon=True)
        sampler.start()
        try:
            code = proc.wait(timeout=args.phase_timeout)
            hung = False
        except subprocess.TimeoutExpired:
            proc.kill()
            code = proc.wait()
            hung = True
        sampler.join()
    seconds = time.time() - start
    text = open(errors_path, errors="replace").read()
    scenes = set()
    # A scene kind first made in the phase's second half loads its pictures and bodies there: growth that says
    # nothing of a leak (a physics level's first load takes some 30 MB).
    first_load_late = False
    for line in open(trace_path, errors="replace") if os.path.exists(trace_path) else []:
        parts = line.split()
        if len(parts) >= 3 and parts[1] == "scene-created":
            kind = int(parts[2])
            if kind not in scenes and int(parts[0]) > args.frames_per_phase // 2:
                first_load_late = True
            scenes.add(kind)
    findings = []
    if hung:
        findings.append(f"still running after {args.phase_timeout} s: killed")
    elif code < 0:
        findings.append(f"ended by signal {-code}")
    elif code != 0:
        findings.append(f"exit code {code}")
    if SANITIZER.search(text):
        findings.append("sanitizer report: " + SANITIZER.search(text).group(0))
    problems, profiles = check_profiles(user)
    findings += problems
    for path in progress_files(user):
        try:
            if read_progress_file(path)["money"] < 0:
                findings.append(f"{path}: money below zero")
        except ValueError as e:
            findings.append(f"{path} does not read: {e}")
    first = max(samples[:len(samples) // 2], default=0)
    second = max(samples[len(samples) // 2:], default=0)
    if len(samples) >= 8 and second > first + MEMORY_SLACK_KB and not first_load_late:
        findings.append(f"memory grew from {first} kB to {second} kB")
    return {"scenes": scenes, "seconds": seconds, "findings": findings, "profiles": profiles, "first_kb": first, "second_kb": second,
            "samples": len(samples), "code": code}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=0)
    parser.add_argument("--frames-per-phase", type=int, default=3600)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--phase-timeout", type=float, default=1200, help="seconds before a phase counts as hung")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="soak_")
    data = os.path.join(work, "data")
    user = os.path.join(work, "user")
    shutil.copytree(SAMPLE, data)
    centres = control_centres(data)
    deadline = time.time() + args.minutes * 60 if args.minutes > 0 else None
    phase, frames, failed = 0, 0, False
    peak = 0
    scenes = set()
    began = time.time()
    while (deadline is None and phase < 3) or (deadline is not None and time.time() < deadline):
        result = run_phase(args, phase, data, user, centres, work)
        frames += args.frames_per_phase
        peak = max(peak, result["second_kb"], result["first_kb"])
        scenes |= result["scenes"]
        status = "ok" if not result["findings"] else "FINDING: " + "; ".join(result["findings"])
        print(f"phase {phase} seed {args.seed * 1000 + phase}: {result['seconds']:.1f} s, exit {result['code']}, "
              f"{result['profiles']} profiles, scenes {sorted(result['scenes'])}, resident {result['first_kb'] // 1024} -> {result['second_kb'] // 1024} MB: "
              f"{status}", flush=True)
        if result["findings"]:
            failed = True
            break
        phase += 1
    print(f"soak: {phase + (1 if failed else 0)} phases, at most {frames} frames, {time.time() - began:.0f} s, "
          f"scene kinds reached {sorted(scenes)}, peak resident {peak // 1024} MB, {'FAILED, kept ' + work if failed else 'no finding'}")
    if not failed:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
