#!/usr/bin/env python3
"""Resident memory of the real program on the sample game, headless, and who holds it: at the main menu, in each
location of the story and each of its games, in a physics level, and back at the main menu after leaving each.
Scripted runs from the main menu, each with the memory trace on (GAME_MEMORY: a trace line every few frames with
the process's figures and the owners' counts of platform/base/MemoryCounts.h):
  menu       the splash pictures, then the main menu a while
  story      a new player: the menu a while, the garden played to its end, the museum's first hall, the menu again
  <location> a player who has reached that location (its arrival progress written for him): each place of its map
             entered from the main menu, left running a while, left by the exit dialog's way to the main menu
  physics    the first physics level from the chooser, run until it fails, left by Menu; twice

    bench/shell/memory_play.py [--build DIR] [--every FRAMES] [--only story,museum,...,physics] [--keep DIR]

The software renderer draws on one thread of its own (LP_NUM_THREADS=1) unless the environment says otherwise.
One row per state, in MB, from the last sample of the state (where it has settled), and the highest resident
size seen in it:
  rss      resident in all             code    of it, mapped files (the program's and its libraries' code)
  heap     in use through malloc       game    of it, the game's own (operator new outside the driver's calls)
  pict     decoded pictures the engine keeps on the CPU side
  mask     alpha masks of uploaded pictures kept for pixel-exact hit tests
  tex      pictures handed to GL (the driver's copy, four bytes a texel)
  targ     render targets and the back buffer (colour and depth)
  snd      decoded sounds              font, part, spr   fonts, particle systems, sprites
  g-rest   the game's heap less pict, mask, font, part and spr (pictures the driver holds for a moment count
           against it)
  r-rest   the heap outside the game's less tex, targ and snd: the driver's own (its queue of frames, its shader
           compiler) and the other libraries'
  rest     resident, not backed by a file, outside the heap's blocks in use: free heap not given back yet, thread
           stacks, the driver's compiled shaders and its mappings
  peak     the highest resident size seen in the state
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from playscript import (BASE, DATA, HIDING, MENU, ROOT, Script, block_time, layout_centre, place, places,
                        story_find_games, story_levels)

MB = 1024.0 * 1024.0


def progress_at(location):
    """The progress file the game writes when the story reaches a location: the location named, player block 0
    with its time budget, no game results yet."""
    def i32(v):
        return struct.pack("<i", v)

    def text(s):
        return i32(len(s)) + s.encode()

    save = text("3.0") + text(location) + i32(0) + i32(0) + i32(0)  # money, play time, player index
    save += b"\x01\x01"  # free play unlocked, hints on
    save += i32(-1)  # no sub-location in progress
    save += b"".join(i32(0) for _ in range(4))
    save += b"".join(i32(0) for _ in range(8))  # found counts, tutorial, names, items, garden, keys
    save += b"".join(i32(v) for v in (1, 0, -1, block_time(location), 0, 70, -1, 0))  # block 0's record
    save += i32(0) + i32(0) + i32(0)  # found type names, item flags, total score
    save += b"".join(i32(0) for _ in range(5))  # achievements, promts, parts, done games, results
    return save


def to_menu_from_hiding(s):
    """Escape, and the exit dialog's way to the main menu."""
    s.key("Escape").wait(40)
    s.click(layout_centre(HIDING, "button_menu", "exit_dialog"))
    s.wait(200)


def menu_script():
    s = Script().at(1000)
    return s, {}, {}


def story_script():
    s = Script().at(5).key("Escape")
    s.at(400).click(layout_centre(MENU, "Play"))
    s.wait(48).click(layout_centre(MENU, "button_ok", "offer_dialog"))
    s.wait(168)
    other = story_find_games(s)
    if other:
        s.click(place(other, 0))
        s.wait(100)
        s.click(layout_centre(HIDING, "button_ok", "help_dialog"))
        s.wait(600)
    to_menu_from_hiding(s)
    s.wait(300)
    return s, {}, {}


def location_script(location):
    def script():
        s = Script().at(5).key("Escape")
        s.at(60)
        for n in places(location):
            s.click(layout_centre(MENU, "Play"))
            s.wait(250)
            s.click(place(location, n))
            s.wait(100)
            s.click(layout_centre(HIDING, "button_ok", "help_dialog"))
            s.wait(400)
            to_menu_from_hiding(s)
        s.wait(100)
        # The loader holds its steps, so that the map is open when the click comes.
        return s, {"Profiles/Player/Player.save": progress_at(location)}, {"GAME_LOAD_FRAMES": "60"}
    return script


def physics_script():
    s = Script().at(5).key("Escape")
    s.wait(50)
    for _ in range(2):
        s.click(layout_centre(MENU, "MGames"))
        s.wait(50)
        s.click(layout_centre(MENU, "GL", "mini_games_dialog"))
        s.wait(70)
        s.click(layout_centre(BASE, "button_ok", "global_map_dialog"))
        s.wait(30)
        s.click(layout_centre(BASE, "button_ok", "help_dialog"))
        s.wait(30)
        s.click(layout_centre(BASE, "ButtonGo"))
        s.wait(900)
        s.click(layout_centre(BASE, "ButtonMenu"))
        s.wait(300)
    return s, {}, {}


RUNS = {"menu": menu_script, "story": story_script}
RUNS.update((location, location_script(location)) for location in story_levels()[1:])
RUNS["physics"] = physics_script
SCENES = {"1": "menu", "2": "physics scene", "3": "splash", "4": "hidden-object scene", "5": "next location"}


def parse_sample(details):
    """The fields of a memory trace line, in bytes; an owner's objects under its name and "#"."""
    fields = {}
    for item in details.split():
        name, _, value = item.partition("=")
        if value.endswith("k"):
            fields[name] = int(value[:-1]) * 1024
        elif "/" in value:
            b, n = value.split("/")
            fields[name] = int(b)
            fields[name + "#"] = int(n)
        else:
            fields[name] = int(value)
    return fields


def game_name(path):
    """A game's scene file as "location/file": Data/Maps/garden/scene0.xml, Data/Maps/minigames/Games/tag.xml."""
    parts = path.replace("\\", "/").split("/")
    location = parts[2] if len(parts) > 3 else ""
    return "%s/%s" % (location, os.path.splitext(parts[-1])[0])


def states_of(trace):
    """The samples of a run, each under the state the trace says the game was in."""
    state, last, samples = "start", None, []
    for line in trace.splitlines():
        frame, _, rest = line.partition(" ")
        event, _, details = rest.partition(" ")
        if event == "memory":
            samples.append((state, int(frame), parse_sample(details)))
        elif event == "scene-created" and details == "1":
            state = "menu" if last is None else "menu after " + last
        elif event == "scene-created" and details == "3":
            state = "splash"
        elif event == "scene-created" and details == "5":
            state = "leaving " + (last or "?")
        elif event == "scene-created" and details == "4":
            state = "loading " + SCENES[details]
        elif event == "location-started":
            state = last = "location " + details
        elif event == "game-started":
            kind, _, path = details.partition(" ")
            state = last = "game %s (kind %s)" % (game_name(path), kind)
        elif event == "level-started":
            state = last = "physics level " + details
    return samples


def columns(f):
    game = f.get("game-heap", -1)
    owned = sum(f.get(k, 0) for k in ("pictures", "hit-masks", "fonts", "particles", "sprites"))
    g_rest = game - owned if game >= 0 else float("nan")
    r_rest = f["heap-used"] - max(game, 0) - f["textures"] - f["targets"] - f["sounds"]
    return [f["rss"], f["file"], f["heap-used"], game, f["pictures"], f["hit-masks"], f["textures"], f["targets"],
            f["sounds"], f["fonts"], f["particles"], f["sprites"], g_rest, r_rest, f["anon"] - f["heap-used"]]


HEADER = "%-38s %6s " % ("state", "frames") + " ".join(
    "%6s" % c for c in ("rss", "code", "heap", "game", "pict", "mask", "tex", "targ", "snd", "font", "part", "spr",
                        "g-rest", "r-rest", "rest", "peak"))


def run(name, build, every, keep):
    script, files, extra = RUNS[name]()
    work = tempfile.mkdtemp(prefix="memory_play_")
    try:
        for rel, content in files.items():
            path = os.path.join(work, "user", rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content)
        with open(os.path.join(work, "input.txt"), "w") as f:
            f.write(script.text())
        env = dict(os.environ, GAME_HEADLESS="1", GAME_FRAMES=str(script.frame + 2), GAME_DATA=DATA,
                   GAME_INPUT=os.path.join(work, "input.txt"), GAME_TRACE=os.path.join(work, "trace.txt"),
                   GAME_USER_DATA=os.path.join(work, "user"), GAME_MEMORY=str(every), **extra)
        env.setdefault("LP_NUM_THREADS", "1")
        done = subprocess.run([os.path.join(build, "bin", "game")], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True)
        with open(os.path.join(work, "trace.txt")) as f:
            trace = f.read()
        if keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(os.path.join(work, "trace.txt"), os.path.join(keep, name + "_trace.txt"))
            shutil.copy(os.path.join(work, "input.txt"), os.path.join(keep, name + "_input.txt"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%s (%d frames, LP_NUM_THREADS=%s)" % (name, script.frame + 2, env["LP_NUM_THREADS"]))
    if done.returncode != 0:
        print("  the program ended with code %d: %s" % (done.returncode, done.stderr[-1000:].strip()))
    order, by_state = [], {}
    samples = states_of(trace)
    for state, frame, sample in samples:
        if state not in by_state:
            order.append(state)
            by_state[state] = []
        by_state[state].append(sample)
    for state in order:
        got = by_state[state]
        values = columns(got[-1]) + [max(s["rss"] for s in got)]
        print("%-38s %6d " % (state[:38], len(got) * every) + " ".join("%6.1f" % (v / MB) for v in values))
    peak = max((s["peak"] for _, _, s in samples), default=0)
    print("%-38s %6s %6.1f" % ("  peak of the run", "", peak / MB))
    return peak


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--every", type=int, default=30, help="frames between two samples (default 30)")
    parser.add_argument("--only", default=",".join(RUNS), help="the runs to make, comma-separated: " + ", ".join(RUNS))
    parser.add_argument("--keep", help="a folder that keeps each run's trace and input script")
    args = parser.parse_args()
    print(HEADER)
    peaks = [run(name, args.build, args.every, args.keep) for name in args.only.split(",")]
    print("highest resident size of all runs: %.1f MB" % (max(peaks) / MB))


if __name__ == "__main__":
    sys.exit(main())
