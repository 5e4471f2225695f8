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

from playscript import DATA, HIDING, MENU, ROOT, Script, layout_centre, place, story_find_games

frames = int(sys.argv[1]) if len(sys.argv) > 1 else 36000
build = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build")

s = Script().at(5).key("Escape")
s.at(60).click(layout_centre(MENU, "Play"))
s.at(120).click(layout_centre(MENU, "button_ok", "offer_dialog"))
s.at(300)
other = story_find_games(s)
# The next location's first game (the workshop's board) starts and runs on untouched for the rest of the play.
if other:
    s.click(place(other, 0))
    s.wait(100)
    s.click(layout_centre(HIDING, "button_ok", "help_dialog"))
lines = s.text().splitlines()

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
