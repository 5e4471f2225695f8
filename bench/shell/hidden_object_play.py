#!/usr/bin/env python3
"""A scripted headless play of the sample game's hidden-object locations: from the main menu through every
find-game location, each listed object clicked at the place its scene file gives, then the next location's first
game (the workshop's match-3 board) left running until the run has lasted the given number of frames (default 36000: ten minutes at 60 frames a second). Prints the CPU time
per frame, the frames spent in the hidden-object scene and the peak memory.
    bench/shell/hidden_object_play.py [frames] [build dir]"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from datafiles import resolve_in

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "sample-data")
frames = int(sys.argv[1]) if len(sys.argv) > 1 else 36000
build = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build")


def resolve(path):
    """The data file a path names, found without regard to letter case, as the game finds it."""
    return resolve_in(DATA, path)


def layout_centre(path, name, parent=None, ox=0, oy=0, inside=False):
    root = ET.parse(resolve(path)).getroot()
    for c in root.iter("ctrl"):
        pos = c.find("pos")
        x = ox + (int(pos.get("x")) if pos is not None else 0)
        y = oy + (int(pos.get("y")) if pos is not None else 0)
        own = c.findtext("name", "")
        if own == name and (parent is None or inside):
            return x + int(c.findtext("width", "0")) // 2, y + int(c.findtext("height", "0")) // 2
        ext = c.findtext("ext_path")
        if ext and os.path.exists(resolve(ext)):
            found = layout_centre(ext, name, parent, x, y, inside or own == parent)
            if found:
                return found
    return None


def place(location, n):
    root = ET.parse(os.path.join(DATA, "Data/Maps/%s/Global_Map.xml" % location)).getroot()
    for s in root.iter("sub"):
        if int(s.findtext("n")) == n:
            return (int(s.find("position").findtext("x")) + int(s.find("rect").findtext("right")) // 2,
                    int(s.find("position").findtext("y")) + int(s.find("rect").findtext("bottom")) // 2)


def listed(location, n):
    root = ET.parse(os.path.join(DATA, "Data/Maps/%s/main.xml" % location)).getroot()
    for s in root.iter("SubLocation"):
        if int(s.findtext("n")) == n:
            for a in s.iter("action"):
                if a.text and a.text.startswith("finds:"):
                    return [p.split("#")[0] for p in a.text[6:].split("|")]
    return []


def objects(location, n):
    root = ET.parse(os.path.join(DATA, "Data/Maps/%s/scene%d.xml" % (location, n))).getroot()
    return [(o.findtext("name"), int(o.find("position").findtext("x")), int(o.find("position").findtext("y")))
            for o in root.iter("object")]


lines = ["5 keydown Escape", "7 keyup Escape"]
frame = 0


def click(p):
    global frame
    lines.extend(["%d move %d %d" % (frame, p[0], p[1]), "%d press left" % (frame + 2), "%d release left" % (frame + 4)])
    frame += 12


hiding = "Data/Gui/Hiding/main.xml"
frame = 60
click(layout_centre("Data/Gui/Authorize/AuthorizeInterface.xml", "Play"))
frame = 120
click(layout_centre("Data/Gui/Authorize/AuthorizeInterface.xml", "button_ok", "offer_dialog"))
levels = [l.findtext("name") for l in ET.parse(os.path.join(DATA, "Data/Scripts/Game/Maps.xml")).getroot().iter("Level")]


def find_games_only(location):
    root = ET.parse(os.path.join(DATA, "Data/Maps", location, "main.xml")).getroot()
    return all(g.findtext("game_type", "0").strip() == "0" for g in root.iter("Game"))


# The script clicks find games; the story's locations of other games (match-3, the cell-field mini-games) come
# after the find-game locations, where the play starts the first one's game and leaves it running.
first_other = next((i for i, l in enumerate(levels) if not find_games_only(l)), len(levels))
other = levels[first_other] if first_other < len(levels) else None
levels = levels[:first_other]
frame = 300
for index, location in enumerate(levels):
    for sub in (0, 1):
        click(place(location, sub))
        frame += 100
        if index == 0 and sub == 0:
            for _ in range(3):
                frame += 30
                click((512, 600))
            frame += 100
        click(layout_centre(hiding, "button_ok", "help_dialog"))
        frame += 40
        found = 0
        for name, x, y in objects(location, sub):
            if name in listed(location, sub):
                click((x, y))
                frame += 8
                found += 1
                if index == 0 and sub == 0 and found == 5:
                    frame += 40
                    ok = layout_centre(hiding, "button_ok", "promt_dialog")
                    click((ok[0] + 362 - 292, ok[1] + 300 - 274))
                    frame += 20
        if index == 0 and sub == 0:
            frame += 60
            click(layout_centre(hiding, "button_ok", "find_global_obj_dialog1"))
            frame += 330
        else:
            frame += 400
        click(layout_centre(hiding, "button_ok", "exit_splash"))
        frame += 120
    click(layout_centre(hiding, "button_ok", "end_location_dialog"))
    frame += 400
# The next location's first game (the workshop's board) starts and runs on untouched for the rest of the play.
if other:
    click(place(other, 0))
    frame += 100
    click(layout_centre(hiding, "button_ok", "help_dialog"))

work = tempfile.mkdtemp(prefix="hidden_object_play_")
try:
    with open(os.path.join(work, "input.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ, GAME_HEADLESS="1", GAME_FRAMES=str(frames), GAME_DATA=DATA,
               GAME_INPUT=os.path.join(work, "input.txt"), GAME_TRACE=os.path.join(work, "trace.txt"),
               GAME_USER_DATA=os.path.join(work, "user"))
    run = subprocess.run(["/usr/bin/time", "-f", "%U %S %e %M", os.path.join(build, "bin", "game")], env=env,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    user, system, wall, peak = run.stderr.strip().splitlines()[-1].split()
    trace = open(os.path.join(work, "trace.txt")).read()
    # Frames from each creation of the hidden-object scene to its release (or the run's end).
    scene_frames, entered = 0, None
    for m in re.finditer(r"^(\d+) scene-(created|released) (\d+)$", trace, re.M):
        at, what, kind = int(m.group(1)), m.group(2), m.group(3)
        if kind != "4":
            continue
        if what == "created":
            entered = at
        elif entered is not None:
            scene_frames += at - entered
            entered = None
    if entered is not None:
        scene_frames += frames - entered
    games = len(re.findall(r" game-finished .* won$", trace, re.M))
    started = len(re.findall(r" game-started ", trace))
    print("frames %d (%d in the hidden-object scene), games started %d, won %d: CPU %.2f ms per frame (user+sys, all threads), "
          "wall %.2f ms per frame, peak memory %.1f MB" % (frames, scene_frames, started, games,
                                                            (float(user) + float(system)) * 1000 / frames,
                                                            float(wall) * 1000 / frames, int(peak) / 1024))
finally:
    shutil.rmtree(work, ignore_errors=True)
