#!/usr/bin/env python3
"""The seeded player: the real program run headless on a copy of the sample game, phase after phase, each phase
one mode played the way a curious and careless person plays it. Every place it clicks is read from the data the
game reads (layouts, maps, scenes, descriptions, boards, the physics levels' panel): in a find game mostly the
listed objects, sometimes other objects, empty places, the HUD and its dialogs' buttons; in the cell-field games
the moves that bring the deal home (the swap puzzle, the 15-puzzle, and the games of cellsolvers.py), now and
then careless ones, else clicks and drags over the field; in match-3 swaps of neighbouring cells; in a physics level instruments dragged
out of the panel to places in and out of the world, turned, Go, Stop, Refresh and the editor's key. At random
moments it leaves (the mode's "Menu", Escape then "Main menu", Escape then OK, the end of the frames) and comes
back by the mode's own road.

The modes take turns (every mode is reached in the first phases); each keeps a user data folder of its own
across its phases, so a start reads what the mode's phase before saved. After each phase it checks: the program
ended by itself or by its frame count, with no crash and no sanitizer report, within its time; every profile
file loads (as the soak checks them), the progress file reads to its end, its money is not below zero, no game
it recorded as won is lost, the total score did not drop; the resident size stayed flat within the phase.

    bench/shell/player.py [--minutes M | --phases N] [--seed S] [--build DIR] [--frames-per-phase N]
    bench/shell/player.py --replay FOLDER

A finding keeps, in its folder, the phase's seed, input script, trace, standard error and the user data folder
as the phase found it; --replay runs that phase again from them (the same seed gives the same script and run).
"""
import argparse
import collections
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import xml.etree.ElementTree as ET

from cellsolvers import solver_for
from datafiles import resolve_in
from profilefiles import (PROFILE, check_profiles, level_save_files, progress_files, read_level_save, read_progress,
                          read_progress_file, write_arrival, write_settings)
from soak import MEMORY_SLACK_KB, SANITIZER, control_centres, input_script, resident_kb

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLE = os.path.join(ROOT, "sample-data")
MENU = "Data/Gui/Authorize/AuthorizeInterface.xml"
CHOOSER = "Data/Gui/Authorize/mini_games_dialog.xml"
HIDING = "Data/Gui/Hiding/main.xml"
BASE = "Data/Gui/Base/MainIntarface.xml"
SCREEN_W, SCREEN_H = 1024, 768
GROUND = SCREEN_H * 0.95  # where the physics world's y = 0 is drawn
LOAD_FRAMES = 10
PROBES_PER_PHASE = 3  # runs played ahead to read what a start shows, each from the phase's first frame
LEVEL_END_FRAMES = 300  # a game's end to its level end, about (the found objects' flight)
STORY_LOOKS = 5  # runs played ahead a story phase, to see what the run so far left open
# Past this frame a look (the whole run so far played again) costs more than a new phase's road to the map, so
# a story phase that has ended a game ends there, and the next one goes on from what it saved.
STORY_HORIZON = 900


# ---------------------------------------------------------------------------------------------------------------
# The data, as the game reads it.

class Data:
    def __init__(self, folder):
        self.folder = folder

    def xml(self, path):
        try:
            return ET.parse(resolve_in(self.folder, path)).getroot()
        except (ET.ParseError, OSError):
            return None

    def control(self, layout, name, parent=None, ox=0, oy=0, inside=False, depth=0):
        """The box (x, y, w, h) of the named control of a layout, child layouts placed at their control; with a
        parent, only below the control of that name."""
        root = self.xml(layout)
        if root is None or depth > 5:
            return None
        for c in root.iter("ctrl"):
            pos = c.find("pos")
            x = ox + (int(float(pos.get("x", 0))) if pos is not None else 0)
            y = oy + (int(float(pos.get("y", 0))) if pos is not None else 0)
            own = c.findtext("name", "")
            if own == name and (parent is None or inside):
                return x, y, int(float(c.findtext("width", "0") or 0)), int(float(c.findtext("height", "0") or 0))
            ext = c.findtext("ext_path")
            if ext:
                found = self.control(ext, name, parent, x, y, inside or own == parent, depth + 1)
                if found:
                    return found
        return None

    def centre(self, layout, name, parent=None):
        box = self.control(layout, name, parent)
        return (box[0] + box[2] // 2, box[1] + box[3] // 2) if box else None

    def all_centres(self, layout, ox=0, oy=0, depth=0):
        """The centre of every control of a layout and its child layouts, on the screen."""
        root = self.xml(layout)
        out = []
        if root is None or depth > 5:
            return out
        for c in root.iter("ctrl"):
            pos = c.find("pos")
            try:
                x = ox + (int(float(pos.get("x", 0))) if pos is not None else 0)
                y = oy + (int(float(pos.get("y", 0))) if pos is not None else 0)
                w = int(float(c.findtext("width", "0") or 0))
                h = int(float(c.findtext("height", "0") or 0))
            except ValueError:
                continue
            if 0 <= x + w // 2 < SCREEN_W and 0 <= y + h // 2 < SCREEN_H:
                out.append((x + w // 2, y + h // 2))
            if c.findtext("ext_path"):
                out += self.all_centres(c.findtext("ext_path"), x, y, depth + 1)
        return sorted(set(out))

    def point(self, path, name):
        root = self.xml(path)
        e = root.find(".//" + name) if root is not None else None
        if e is None:
            return None
        return int(float(e.findtext("x", "0"))), int(float(e.findtext("y", "0")))

    def number(self, path, name, default=0):
        root = self.xml(path)
        e = root.find(".//" + name) if root is not None else None
        try:
            return int(float(e.text)) if e is not None and e.text else default
        except ValueError:
            return default

    def map_places(self, location):
        """The centres of the places of a location's map, by sub-location number."""
        return self.map_places_of(f"Data/Maps/{location}/Global_Map.xml")

    def map_places_of(self, path):
        """The centres of the places of a map file, by sub-location number."""
        root = self.xml(path)
        out = {}
        for s in root.iter("sub") if root is not None else []:
            try:
                pos, rect = s.find("position"), s.find("rect")
                out[int(s.findtext("n"))] = (int(pos.findtext("x")) + int(rect.findtext("right")) // 2,
                                             int(pos.findtext("y")) + int(rect.findtext("bottom")) // 2)
            except (AttributeError, TypeError, ValueError):
                continue
        return out

    def games(self, location):
        """Each sub-location's first game: its kind, its scene or description, its listed finds."""
        root = self.xml(f"Data/Maps/{location}/main.xml")
        out = {}
        for sub in root.iter("SubLocation") if root is not None else []:
            game = sub.find(".//Game")
            if game is None:
                continue
            finds = []
            for a in game.iter("action"):
                if a.text and a.text.startswith("finds:"):
                    finds = [p.split("#")[0] for p in a.text[6:].split("|")]
            out[int(sub.findtext("n", "0"))] = {"kind": int(game.findtext("game_type", "0") or 0),
                                                "path": game.findtext("path", ""), "finds": finds}
        return out

    def place_games(self, location):
        """Each sub-location's games' scenes or descriptions, in playing order."""
        root = self.xml(f"Data/Maps/{location}/main.xml")
        return {int(sub.findtext("n", "0")): [g.findtext("path", "") for g in sub.iter("Game")]
                for sub in (root.iter("SubLocation") if root is not None else [])}

    def objects(self, scene):
        """(name, x, y) of every object of a scene file."""
        root = self.xml(scene)
        out = []
        for o in root.iter("object") if root is not None else []:
            pos = o.find("position")
            if pos is None:
                continue
            try:
                out.append((o.findtext("name", ""), int(float(pos.findtext("x"))), int(float(pos.findtext("y")))))
            except (TypeError, ValueError):
                continue
        return out

    def field(self, description):
        """The box of a cell-field game's field: its corner and size, from the cell count when sizes are in
        cells."""
        corner = self.point(description, "position") or (SCREEN_W // 4, SCREEN_H // 4)
        w, h = self.number(description, "width", 0), self.number(description, "height", 0)
        cw, ch = self.number(description, "width_segment", 0), self.number(description, "height_segment", 0)
        if cw and ch and 0 < w < 40 and 0 < h < 40:
            w, h = w * cw, h * ch
        if w <= 0 or h <= 0:
            w, h = SCREEN_W // 2, SCREEN_H // 2
        return corner[0], corner[1], w, h

    def block_time(self, location):
        return self.number(f"Data/Maps/{location}/main.xml", "game_time", 0)

    def dialog_controls(self, layout, dialog):
        """The centre of every control inside the named dialog of a layout, on the screen."""
        root = self.xml(layout)
        for c in root.iter("ctrl") if root is not None else []:
            if c.findtext("name", "") == dialog and c.findtext("ext_path"):
                box = self.control(layout, dialog)
                return self.all_centres(c.findtext("ext_path"), box[0], box[1], 1) if box else []
        return []

    def collection_parts(self):
        """The names of the objects that are parts of a global object (a collection's)."""
        root = self.xml("Data/Scripts/Objects/global_objects.xml")
        out = set()
        for entry in root.iter("Object") if root is not None else []:
            g = self.xml((entry.text or "").strip())
            parts = g.find("parts") if g is not None else None
            out |= {a.text.strip() for a in parts.iter("action") if a.text} if parts is not None else set()
        return out

    def story(self):
        """The story's locations in playing order."""
        root = self.xml("Data/Scripts/Game/Maps.xml")
        names = [lv.findtext("name", "") for lv in root.iter("Level")] if root is not None else []
        return [n for n in names if n] or ["garden"]

    def location_spots(self):
        """(name, centre) of each place of the free-play map of locations."""
        root = self.xml("Data/Maps/Global_Map_Locations.xml")
        out = []
        for s in root.iter("sub") if root is not None else []:
            try:
                pos, rect = s.find("position"), s.find("rect")
                out.append((s.findtext("name"), (int(pos.findtext("x")) + int(rect.findtext("right")) // 2,
                                                 int(pos.findtext("y")) + int(rect.findtext("bottom")) // 2)))
            except (AttributeError, TypeError, ValueError):
                continue
        return out

    def physics_levels(self):
        """(name, title, mini-game number, seconds) of each physics level, in playing order."""
        root = self.xml("Data/Scripts/Physics/Levels.xml")
        out = []
        for lv in root.iter("level") if root is not None else []:
            try:
                mini = int(lv.findtext("mini_game", "0") or 0)
                full = int(float(lv.findtext("full_time", "15") or 15))
            except ValueError:
                mini, full = 0, 15
            out.append((lv.findtext("name", ""), lv.findtext("title", ""), mini, full))
        return out

    def walkthroughs(self):
        """The placements the game's own data teaches, by level name: a level's walkthrough ("hint") names the
        instrument, the point it goes within its radius, and the action then used on it (one gesture of the
        ring: delete, turn, switch_on, switch_off, link or mirror)."""
        root = self.xml("Data/Scripts/Physics/Levels.xml")
        out = {}
        for lv in root.iter("level") if root is not None else []:
            hint, name = lv.find("hint"), lv.findtext("name", "")
            at = hint.find("target_point") if hint is not None else None
            if at is None or not name:
                continue
            try:
                x, y = float(at.get("x", "")), float(at.get("y", ""))
            except ValueError:
                continue
            action = (hint.findtext("expected_action", "") or "").strip()
            then = [{"kind": "ring", "action": action}] if action in RING_ACTIONS else []
            out[name] = [{"type": hint.findtext("type_name", ""), "x": x, "y": y, "turns": 0, "then": then}]
        return out

    def level_solutions(self):
        """The placement of each level, by level name: its walkthrough's where the game's data has one, else the
        one the tests found (their fixture, which the game does not read): type, x, y, turns and the gestures
        after."""
        out = self.fixture_solutions()
        out.update(self.walkthroughs())
        return out

    def fixture_solutions(self):
        """The placements the tests know to win the sample levels, by level name."""
        try:
            root = ET.parse(os.path.join(ROOT, "tests", "fixtures", "physics", "level_solutions.xml")).getroot()
        except (ET.ParseError, OSError):
            return {}
        out = {}
        for lv in root.iter("level"):
            places = []
            for p in lv.iter("place"):
                then = []
                for g in p:
                    frm = (float(g.get("from_x")), float(g.get("from_y"))) if g.get("from_x") else None
                    then.append({"kind": g.tag, "x": float(g.get("x", 0)), "y": float(g.get("y", 0)), "from": frm})
                places.append({"type": p.get("type"), "x": float(p.get("x", 0)), "y": float(p.get("y", 0)),
                               "turns": int(p.get("turns", 0)), "then": then})
            out[lv.get("name")] = places
        return out


# ---------------------------------------------------------------------------------------------------------------
# The input script.

class Script:
    def __init__(self):
        self.frame, self.lines = 0, []

    def line(self, text):
        self.lines.append(f"{self.frame} {text}")

    def wait(self, frames):
        self.frame += frames
        return self

    def move(self, p):
        self.line(f"move {int(p[0])} {int(p[1])}")
        return self.wait(2)

    def click(self, p, button="left"):
        if p is None:
            return self
        self.move(p)
        self.line(f"press {button}")
        self.wait(2)
        self.line(f"release {button}")
        return self.wait(2)

    def drag(self, a, b, steps=6):
        if a is None or b is None:
            return self
        self.move(a)
        self.line("press left")
        self.wait(2)
        for k in range(1, steps + 1):
            self.move((a[0] + (b[0] - a[0]) * k // steps, a[1] + (b[1] - a[1]) * k // steps))
        self.wait(3)
        self.line("release left")
        return self.wait(3)

    def wheel(self, p, notches):
        self.move(p).wait(8)
        self.line(f"wheel {notches}")
        return self.wait(6)

    def key(self, key):
        self.line(f"keydown {key}")
        self.wait(2)
        self.line(f"keyup {key}")
        return self.wait(2)

    def text(self):
        return "\n".join(self.lines) + "\n"


def jitter(rng, p, dx=5, dy=4):
    return None if p is None else (p[0] + rng.randint(-dx, dx), p[1] + rng.randint(-dy, dy))


def anywhere(rng):
    return rng.randrange(SCREEN_W), rng.randrange(SCREEN_H)


# ---------------------------------------------------------------------------------------------------------------
# The modes: a road in from the main menu, the moves of a careless player, and the ways out.

class Mode:
    name = ""
    keeps_finds = True  # a find game started again lists none of what was found in it
    endless = False  # Escape ends the program in this mode

    def __init__(self, data):
        self.data = data
        self.probe = None  # (script text, frames) -> trace lines: the phase's run so far, played ahead
        self.probes, self.probe_limit = 0, PROBES_PER_PHASE

    def prepare(self, user, rng):
        """The user folder before the mode's first phase."""

    def begin(self, user, trace):
        """Before a phase's script is written: the user folder as the phase finds it, the trace of the mode's
        phase before (empty for the first)."""

    def enter(self, s, rng):
        """From the main menu into the mode."""

    def play(self, s, rng):
        """One move."""

    def menu(self, s, rng):
        """The mode's own way back to the main menu."""

    def escape_menu(self, s, rng):
        self.escape_then(s, "button_menu")

    def escape_exit(self, s, rng):
        self.escape_then(s, "button_ok")

    def escape_then(self, s, button):
        s.key("Escape").wait(30)
        s.click(self.data.centre(HIDING, button, "exit_dialog")).wait(90)

    def detour(self, s, rng):
        """On the main menu between a way out and the way back in: now and then the settings or the profiles."""
        d = self.data
        roll = rng.random()
        if roll < 0.25:
            s.click(d.centre(MENU, "Settings")).wait(30)
            for _ in range(rng.randint(1, 3)):
                s.click(rng.choice(d.dialog_controls(MENU, "setting_dialog") or [anywhere(rng)])).wait(8)
            s.click(d.centre(MENU, rng.choice(["button_ok", "button_cancel"]), "setting_dialog")).wait(30)
        elif roll < 0.35 and self.profiles:
            self.change_profile(s, rng)

    profiles = False  # whether the mode changes profile on the main menu

    def change_profile(self, s, rng):
        """The profiles dialog: a new profile typed in and chosen, or the list clicked, then back to the mode's own
        profile (its first row), OK."""
        d = self.data
        s.click(d.centre(MENU, "ch_profile")).wait(30)
        if rng.random() < 0.5:
            s.click(d.centre(MENU, "button_new", "profile_dialog")).wait(20)
            s.line(f"text {rng.choice(['Ann', 'Bob', 'Zoe'])}")
            s.wait(10).key("Return").wait(30)
        rows = d.dialog_controls(MENU, "profile_dialog")
        for _ in range(rng.randint(0, 2)):
            s.click(rng.choice(rows or [anywhere(rng)])).wait(10)
        s.click(d.centre(MENU, "button_ok", "profile_dialog")).wait(40)


class StoryMode(Mode):
    """A story location's map and its games; the hidden-object kinds and the cell-field mini-games alike. Without
    a location it is the story from a new profile: the location the progress stands at, each phase."""

    def __init__(self, data, location, cell_field=False, name=None):
        super().__init__(data)
        self.fixed, self.cell_field = location, cell_field
        self.name = name or location
        self.hud = data.all_centres(HIDING)
        self.help_ok = data.centre(HIDING, "button_ok", "help_dialog")
        self.dialog_oks = [p for p in (data.centre(HIDING, "button_ok", d) for d in (
            "exit_splash", "end_location_dialog", "promt_dialog", "find_global_obj_dialog", "find_global_obj_dialog1",
            "find_global_obj_dialog4", "alert_dialog", "tutorial_splash", "tutorial_hint_splash", "restart_splash",
            "glob_obj_dlg")) if p]
        self.dialog_oks += [p for p in (data.centre(HIDING, "button_close", "subsublocation_dlg"),) if p]
        # The level end's Continue stands where the game parameters put it, with or without its bonus button.
        splash, ok = data.control(HIDING, "exit_splash"), data.control(HIDING, "button_ok", "exit_splash")
        for corner in ("default_continue_pos", "bonus_continue_pos"):
            at = data.point("Data/Game_Param.xml", corner)
            if splash and ok and at:
                self.dialog_oks.append((splash[0] + at[0] + ok[2] // 2, splash[1] + at[1] + ok[3] // 2))
        self.new_profile = False
        self.ahead = []  # the trace lines of the last run played ahead, from the place's click on
        self.kept = {}  # a tile game left unfinished: its path -> (the pieces as left, the rest of its way home)
        self.set_location(location or data.story()[0])

    def set_location(self, location):
        self.location = location
        self.places = self.data.map_places(location)
        self.games = self.data.games(location)
        self.game = None
        self.clicked = {}  # scene path -> listed objects clicked in this phase (found, most of them)

    def prepare(self, user, rng):
        if self.fixed:
            write_arrival(user, self.fixed, self.data.block_time(self.fixed))

    def begin(self, user, trace):
        self.probes = 0
        if self.fixed:
            self.set_location(self.fixed)
            # The places whose games the phase before won are seldom chosen again.
            won = {t[2].rsplit(" ", 1)[0] for t in trace if len(t) > 2 and t[1] == "game-finished" and t[2].endswith(" won")}
            self.won_places = getattr(self, "won_places", set()) | {n for n, g in self.games.items() if g["path"] in won}
            return
        try:
            progress = read_progress(user)
        except ValueError:
            progress = None
        self.new_profile = progress is None
        story = self.data.story()
        self.set_location(progress["location"] if progress and progress["location"] in story else story[0])

    def enter(self, s, rng):
        s.click(self.data.centre(MENU, "Play")).wait(60)
        if self.new_profile:
            # A new player is offered the time limit first.
            s.click(self.data.centre(MENU, rng.choice(["button_ok", "button_ok", "button_cancel"]), "offer_dialog"))
            self.new_profile = False
        s.wait(90)
        # The location's splash or comics, if it shows them.
        s.click(self.data.centre(HIDING, "button_ok", "global_map_dialog")).wait(20)
        self.start_place(s, rng)

    def start_place(self, s, rng):
        if not self.places:
            return
        # The first places open first, and a finished one is done: the first unfinished ones mostly.
        order = sorted(self.places)
        won = getattr(self, "won_places", set()) if self.cell_field else set()
        # The game left half played is mostly the one gone back to.
        left = {k for k, g in self.games.items() if g["path"] in self.kept} if self.cell_field else set()
        n = rng.choices(order, weights=[(0.05 if k in won else 6.0 if k in left else 1.0) / (1 + i)
                                        for i, k in enumerate(order)])[0]
        self.place = n
        self.game = self.games.get(n)
        kept = self.kept.get(self.game["path"]) if self.game else None
        clicked = s.frame
        s.click(jitter(rng, self.places[n])).wait(20)
        if self.probe and self.probes < self.probe_limit:
            # Played ahead: where the game's own step begins (after its dialogs and comics), what its list shows.
            self.probes += 1
            trace = self.probe(s.text(), s.frame + 600)
            started = [t for t in trace if len(t) > 2 and t[0].isdigit() and int(t[0]) > clicked]
            self.ahead = started
            step = [int(t[0]) for t in started if t[1] == "flow-step" and t[2] == "game"]
            game = [t[2] for t in started if t[1] == "game-started"]
            lists = [t[2] for t in started if t[1] == "find-list"]
            if game:
                path = game[-1].partition(" ")[2]
                self.game = next((g for g in self.games.values() if g["path"] == path), self.game)
            if step and step[-1] > s.frame:
                s.wait(step[-1] - s.frame + 30)
            self.clicked.pop(self.game["path"] if self.game else "", None)
            if lists and self.game and not self.game["finds"]:
                self.game = dict(self.game, finds=lists[-1].split(","))
        else:
            self.ahead = []
            s.wait(80)
        if not kept:
            # A game started before shows no help again: on a field kept as it was, the click would move a piece.
            s.click(self.help_ok).wait(40)
        self.solver = solver_for(self.data, self.location, self.game, self.ahead, self.look) if self.game else None
        self.tile_map = self.tiles() if self.game and self.game["kind"] in (5, 10) else None
        self.tile_path = None
        if kept and self.tile_map in (None, kept[0]):
            # The field comes back as it was left (the game saved it): the way home planned goes on.
            self.tile_map, self.tile_path = dict(kept[0]), list(kept[1]) if kept[1] is not None else None
        self.tile_game = self.game["path"] if self.tile_map else None

    def play(self, s, rng):
        game = self.game or {"kind": 0, "path": "", "finds": []}
        roll = rng.random()
        if self.cell_field or game["kind"] in CELL_FIELD_KINDS:
            if game["path"]:
                self.play_field(s, rng, game)
            else:
                self.start_place(s, rng)
            s.wait(rng.randint(4, 30))
            return
        if roll < 0.75:
            objects = self.data.objects(game["path"]) if game["path"] else []
            listed = [o for o in objects if o[0] in game["finds"]] or objects
            clicked = self.clicked.setdefault(game["path"], set())
            fresh = [o for o in listed if o[0] not in clicked] or listed
            if listed:
                o = rng.choice(fresh if rng.random() < 0.85 else objects)
                if rng.random() < 0.08:
                    # A composite half or a take-away object carried somewhere.
                    s.drag((o[1], o[2]), anywhere(rng))
                else:
                    s.click(jitter(rng, (o[1], o[2]), 3, 3))
                    clicked.add(o[0])
                if len(clicked) >= len(listed):
                    # Everything listed was clicked: the game's end, then on to the next place.
                    s.wait(150)
                    for p in rng.sample(self.dialog_oks, len(self.dialog_oks)):
                        s.click(p).wait(10)
                    s.wait(60)
                    self.clicked.pop(game["path"], None)
                    self.start_place(s, rng)
            else:
                s.click(anywhere(rng))
        elif roll < 0.8:
            s.click(anywhere(rng))
        elif roll < 0.86:
            self.shop_or_laboratory(s, rng)
        elif roll < 0.92 and self.hud:
            s.click(rng.choice(self.hud))
        elif roll < 0.985 and self.dialog_oks:
            s.click(rng.choice(self.dialog_oks))
        else:
            # Back on the map, another place.
            s.wait(rng.randint(20, 200))
            self.start_place(s, rng)
        s.wait(rng.randint(4, 30))

    def shop_or_laboratory(self, s, rng):
        """The HUD's shop (bought in the shop or in the garden) or its laboratory: a few clicks inside, closed."""
        d = self.data
        if rng.random() < 0.6:
            s.click(d.centre(HIDING, "shop_btn")).wait(30)
            for _ in range(rng.randint(1, 4)):
                s.click(rng.choice(d.dialog_controls(HIDING, "shop_dialog") or [anywhere(rng)])).wait(10)
                s.click(d.centre(HIDING, rng.choice(["button_ok", "button_cancel"]), "cast_shop_dialog")).wait(10)
            s.click(d.centre(HIDING, "close", "shop_dialog")).wait(20)
        else:
            s.click(d.centre(HIDING, "ButtonMap", "right_menu")).wait(30)
            for _ in range(rng.randint(1, 3)):
                s.click(rng.choice(d.dialog_controls(HIDING, "laboratory_dialog") or [anywhere(rng)])).wait(10)
            s.click(d.centre(HIDING, "close", "laboratory_dialog")).wait(20)

    def tiles(self):
        """A field of pieces (the 15-puzzle, the swap puzzle) as the run played ahead dealt it: (column, row) ->
        piece."""
        states = [t[2] for t in self.ahead if t[1] == "minigame-state" and "<coords>" in t[2]]
        if not states:
            return None
        try:
            root = ET.fromstring(states[0])
            return {(int(c.findtext("x")), int(c.findtext("y"))): int(c.findtext("i")) for c in root.iter("coords")}
        except (ET.ParseError, TypeError, ValueError):
            return None

    def play_tiles(self, s, rng, game):
        """A move of the 15-puzzle: mostly the next tile of the solver's way home (it slides into the hole),
        else a tile that cannot move."""
        x, y, w, h = self.data.field(game["path"])
        side = int(round(len(self.tile_map) ** 0.5))
        hole = side * side - 1
        if self.tile_path is None:
            piece_at = [self.tile_map.get((k % side, k // side), -1) for k in range(side * side)]
            self.tile_path = solve_sliding(piece_at, side, side, hole) if -1 not in piece_at else []
        at = lambda k: (x + (k % side) * w // side + w // (2 * side), y + (k // side) * h // side + h // (2 * side))
        hole_at = next(c[0] + c[1] * side for c, v in self.tile_map.items() if v == hole)
        near = {hole_at + d for d in (-side, side)} | {hole_at + d for d in (-1, 1) if (hole_at + d) // side == hole_at // side}
        far = [k for k in range(side * side) if k not in near and k != hole_at]
        if self.tile_path and rng.random() < 0.85:
            cell = self.tile_path.pop(0)
        elif far:
            cell = rng.choice(far)
        else:
            return
        s.click(at(cell)).wait(14)
        if cell in near:
            c = (cell % side, cell // side)
            self.tile_map[(hole_at % side, hole_at // side)], self.tile_map[c] = self.tile_map[c], hole

    def play_swaps(self, s, rng, game):
        """A move of the swap puzzle (a piece's number is its home cell, row after row): mostly the swap that
        brings home the piece of the first cell not yet right, else a click on a piece at home (refused) or
        the same piece twice."""
        x, y, w, h = self.data.field(game["path"])
        side = int(round(len(self.tile_map) ** 0.5))
        at = lambda c: (x + c[0] * w // side + w // (2 * side), y + c[1] * h // side + h // (2 * side))
        wrong = sorted((k for k, v in self.tile_map.items() if v != k[0] + k[1] * side), key=lambda k: (k[1], k[0]))
        if not wrong:
            return
        if rng.random() < 0.85:
            cell = wrong[0]
            want = cell[0] + cell[1] * side
            other = next(k for k, v in self.tile_map.items() if v == want)
            s.click(at(cell)).wait(10).click(at(other)).wait(50)
            self.tile_map[cell], self.tile_map[other] = self.tile_map[other], self.tile_map[cell]
        else:
            home = [k for k in self.tile_map if k not in wrong]
            cell = rng.choice(home or wrong)
            s.click(at(cell)).wait(10).click(at(cell)).wait(20)

    def look(self, s):
        """The run so far played ahead a little: its trace, or None once the phase's runs ahead are used."""
        if not self.probe or self.probes >= self.probe_limit:
            return None
        self.probes += 1
        return self.probe(s.text(), s.frame + 30)

    def play_field(self, s, rng, game):
        x, y, w, h = self.data.field(game["path"])
        inside = lambda: (x + rng.randrange(max(1, w)), y + rng.randrange(max(1, h)))
        roll = rng.random()
        objects = self.data.objects(game["path"])
        solver = getattr(self, "solver", None)
        if solver and solver.game is game:
            # The game as the player knows it: mostly its solver's moves, now and then the HUD.
            # (Not "Menu": the mode's own ways out take it.)
            hud = [p for p in self.hud if not (x <= p[0] < x + w and y <= p[1] < y + h)
                   and p != self.data.centre(HIDING, "ButtonMenu")]
            if roll < 0.95 or not hud:
                solver.move(s, rng)
            else:
                p = rng.choice(hud)
                s.click(p)
                if p == self.data.centre(HIDING, "ButtonSkip"):
                    # The game skipped: back on the map, another place.
                    self.solver = None
                    s.wait(120)
                    self.start_place(s, rng)
                    return
            if solver.done:
                # Its end, then on to another place.
                self.solver = None
                self.leave_won(s, rng)
            return
        if getattr(self, "tile_game", None) == game["path"]:
            # The pieces are known as long as only the player's own moves change them: no other click lands on
            # the field.
            # (Not "Menu": the mode's own ways out take it, and know the game is left.)
            off = lambda points: [p for p in points if not (x <= p[0] < x + w and y <= p[1] < y + h)
                                  and p != self.data.centre(HIDING, "ButtonMenu")]
            if roll < 0.9:
                (self.play_tiles if game["kind"] == 10 else self.play_swaps)(s, rng, game)
                self.kept[game["path"]] = (dict(self.tile_map), self.tile_path)
                side = int(round(len(self.tile_map) ** 0.5))
                if all(v == c[0] + c[1] * side for c, v in self.tile_map.items()):
                    # Home: its end, then on to another place; a won game is dealt afresh.
                    self.kept.pop(game["path"], None)
                    self.tile_game = None
                    self.leave_won(s, rng)
            elif roll < 0.96 and off(self.hud):
                p = rng.choice(off(self.hud))
                s.click(p).wait(30)
                # What the HUD opens is closed again (the collection, the shop, the settings; the pause's second
                # click): a dialog left open would take every move on the field after it.
                if p == self.data.centre(HIDING, "ButtonPause"):
                    s.click(p).wait(20)
                for at in off([q for q in (self.data.centre(HIDING, "close", "shop_dialog"),
                                           self.data.centre(HIDING, "button_ok", "glob_obj_dlg"),
                                           self.data.centre(HIDING, "button_cancel", "setting_dialog")) if q]):
                    s.click(at).wait(20)
                self.after_skip(s, rng, game, p)
            elif off(self.dialog_oks):
                p = rng.choice(off(self.dialog_oks))
                s.click(p)
                self.after_skip(s, rng, game, p)
            return
        if objects and roll < 0.3:
            o = rng.choice(objects)
            s.click((o[1], o[2]))
        elif roll < 0.6:
            s.click(inside()).wait(rng.randint(1, 6)).click(inside())
        elif roll < 0.8:
            s.drag(inside(), inside())
        elif roll < 0.87:
            s.wheel(inside(), rng.choice([-1, 1, 2]))
        elif roll < 0.92 and self.hud:
            s.click(rng.choice(self.hud))
        elif roll < 0.97:
            s.click(rng.choice(self.dialog_oks + [anywhere(rng)]))
        else:
            self.start_place(s, rng)

    def after_skip(self, s, rng, game, p):
        """A click on the HUD's skip (its centre or any of it) leaves the tile game for the map: the game is dealt
        afresh next time, and another place is chosen."""
        box = self.data.control(HIDING, "ButtonSkip", "right_menu") or self.data.control(HIDING, "ButtonSkip")
        if not box or not (box[0] <= p[0] < box[0] + box[2] and box[1] <= p[1] < box[1] + box[3]):
            return
        self.kept.pop(game["path"], None)
        self.tile_game = None
        s.wait(120)
        self.start_place(s, rng)

    def leave_won(self, s, rng):
        """A game just won: its level end answered, then on to another place."""
        self.won_places = getattr(self, "won_places", set()) | {self.place}
        s.wait(150)
        for p in rng.sample(self.dialog_oks, len(self.dialog_oks)):
            s.click(p).wait(10)
        s.wait(60)
        self.start_place(s, rng)

    def menu(self, s, rng):
        s.click(self.data.centre(HIDING, "ButtonMenu", "right_menu")).wait(90)


class StoryRoad(StoryMode):
    """The story from a new profile, played to its end: the run so far is played ahead now and then (a look), and
    what it shows steers the next moves: the dialog left open is answered, the find list's objects clicked, the
    match-3 board's matching swaps made, a cell-field game played by its solver or left by the game's own skip,
    and on the map the first place not yet done. The locations follow one another as the game moves on; a
    careless click now and then, as everywhere."""
    keeps_finds = True

    def __init__(self, data):
        super().__init__(data, None, name="story")
        self.done = set()  # the current location's places found done
        self.tried = None  # the place clicked last, until a look shows its game
        self.looks, self.spent, self.seen = 0, False, []
        self.look_limit = STORY_LOOKS
        self.ends = [p for p in (data.centre(HIDING, "button_ok", "promt_dialog"),
                                 data.centre(HIDING, "button_ok", "find_global_obj_dialog1")) if p]
        self.ends += self.dialog_oks[-2:] + [p for p in (data.centre(HIDING, "button_ok", "end_location_dialog"),) if p]
        self.start = None  # --story-from: the road begins at this location's arrival, not from a new profile

    def prepare(self, user, rng):
        if self.start:
            write_arrival(user, self.start, self.data.block_time(self.start))

    def set_location(self, location):
        if getattr(self, "location", None) != location:
            self.done, self.tried, self.stood, self.met = set(), None, {}, set()
            self.losses = collections.Counter()  # place -> games lost there
        super().set_location(location)
        # A location of two players: each block's own map holds its places.
        self.place_player = {}
        root = self.data.xml(f"Data/Maps/{location}/main.xml")
        maps = {}
        for block in root.iter("block") if root is not None else []:
            maps[block.findtext("player_index", "0").strip()] = block.findtext("global_map", "")
        for sub in root.iter("SubLocation") if root is not None else []:
            player, n = sub.findtext("player_index", "0").strip(), sub.findtext("n", "")
            if player.isdigit() and n.isdigit():
                self.place_player[int(n)] = int(player)
                if int(n) not in self.places and maps.get(player):
                    at = self.data.map_places_of(maps[player]).get(int(n))
                    if at:
                        self.places[int(n)] = at

    def click_place(self, s, rng, n):
        """A place on the map of the player whose it is: the map's own player button first when the map shows
        the other player's."""
        switched = [t[2] for t in self.seen if len(t) > 2 and t[1] in ("player-switched", "location-started")]
        player = int(switched[-1]) if switched and switched[-1].isdigit() else 0
        wanted = self.place_player.get(n, player)
        if wanted != player:
            s.click(self.data.centre(HIDING, f"ButtonPlayer{wanted + 1}", "global_map_dialog")).wait(200)
        s.click(jitter(rng, self.places[n], 3, 3)).wait(60)

    def begin(self, user, trace):
        location = getattr(self, "location", None)
        super().begin(user, trace)
        if self.location == location:
            # The places the phase before finished, read from its whole run against where it began (the
            # progress keeps a finished place at its last game).
            self.seen = [t for t in trace if t[0].isdigit()]
            self.done |= self.places_won()
        self.count_losses(trace)
        self.phase_no = getattr(self, "phase_no", 0) + 1
        self.looks, self.tried, self.spent, self.skipped = 0, None, False, []
        self.seen, self.progressed = [], False  # the last look's lines; whether a game ended in this phase
        try:
            progress = read_progress(user)
        except ValueError:
            progress = None
        # Where each place stood when the phase began: the game it was at, the games still before it then.
        self.stood = main_games(progress) if progress and progress["location"] == self.location else {}
        # The places the progress holds done, also when the phase before ran in another process.
        if progress and progress["location"] == self.location:
            self.done |= set(progress.get("finished", [])) & set(self.places)

    def enter(self, s, rng):
        s.click(self.data.centre(MENU, "Play")).wait(60)
        if self.new_profile:
            s.click(self.data.centre(MENU, rng.choice(["button_ok", "button_ok", "button_cancel"]), "offer_dialog"))
            self.new_profile = False
            s.wait(40)
        s.wait(80)

    def look_state(self, s):
        """The run so far played ahead to its last frame: what stands open there."""
        s.wait(20)
        self.looks += 1
        # The run's last frame is its quit, which saves and traces the flow's next step: not what stands there.
        self.seen = [t for t in self.probe(s.text(), s.frame + 1) if t[0].isdigit() and int(t[0]) <= s.frame]
        return story_state(self.seen)

    def play(self, s, rng):
        if self.spent:
            s.wait(60)
            return
        if not self.probe or self.looks >= self.look_limit or (self.progressed and s.frame > STORY_HORIZON):
            # Out of looks (each plays the whole run so far again), or a game ended and the next look would cost
            # more than a new start: the phase ends by the game's own way out, and the next one goes on from what
            # this one saved.
            self.spent = True
            # What the last answers opened settles first: the next location's scene replaces the dialogs.
            s.wait(70 if self.progressed else 0)
            self.escape_exit(s, rng)
            return
        st = self.look_state(s)
        self.count_losses(self.seen)
        if any(t[1] == "game-finished" for t in self.seen):
            self.progressed = True
        if st["location"] and st["location"] != self.location and st["location"] in self.data.story():
            self.set_location(st["location"])
        if st["scene"] != "4":
            s.click(self.data.centre(MENU, "Play")).wait(150)
            return
        top = st["open"][-1] if st["open"] else None
        if top and top != "global_map_dialog":
            self.answer(s, rng, top)
            if top in ("help_dialog", "promt_dialog") and st["game"] and st["step"] == "game":
                self.play_game(s, rng, st)  # the game under it goes on as it stood
            return
        if st["game"] and st["step"] == "game":
            self.tried = None
            self.play_game(s, rng, st)
            return
        if not top and st["finished"] is not None and s.frame - st["finished"] < LEVEL_END_FRAMES:
            # A game just ended: its level end opens once the found objects have flown.
            s.wait(LEVEL_END_FRAMES - (s.frame - st["finished"]))
            for at in self.ends[2:]:
                s.click(at).wait(50)
            self.progressed = True
            return
        if top == "global_map_dialog" or not st["game"]:
            if self.tried is not None:
                self.done.add(self.tried)  # clicked, and no game: done already
            self.done |= self.places_won()
            # A place whose game was lost waits behind the others: the road moves on and comes back to it.
            order = sorted((n for n in self.places if n not in self.done), key=lambda n: (self.losses[n], n))
            if not order:
                self.done = set()
                order = sorted(self.places, key=lambda n: (self.losses[n], n))
            self.tried = order[0]
            self.click_place(s, rng, order[0])
            # What a place's start shows, answered without a look: its game's conversation (it reads on by clicks,
            # one a speech), the game's help. Where none shows, the clicks land in the scene: a careless player's
            # misses. The help's OK first: a click there reads a conversation on as well.
            for _ in range(1 + self.speeches(order[0])):
                s.click(self.help_ok).wait(70)
            return
        s.wait(60)

    def count_losses(self, trace):
        """The games lost in a trace of this phase (a look's, or the phase's own once it ran) counted to their
        places, each loss once."""
        counted = getattr(self, "lost_counted", set())
        for t in trace:
            if len(t) > 2 and t[1] == "game-finished" and t[2].endswith(" lost"):
                key = (getattr(self, "phase_no", 0), t[0], t[2])
                if key not in counted:
                    counted.add(key)
                    path = t[2].rsplit(" ", 1)[0]
                    for n, paths in self.data.place_games(self.location).items():
                        if path in paths:
                            self.losses[n] += 1
        self.lost_counted = counted

    def speeches(self, n):
        """The speeches of the conversation before the game the place stands at (none if it has none)."""
        root = self.data.xml(f"Data/Maps/{self.location}/main.xml")
        sub = next((x for x in (root.iter("SubLocation") if root is not None else [])
                    if x.findtext("n", "") == str(n)), None)
        games = list(sub.iter("Game")) if sub is not None else []
        at = self.stood.get(n, (0, 0))[0]
        for t in self.seen:
            # The games won there since the phase began: the place stands at the one after them.
            if t[1] == "game-finished" and at < len(games) and t[2] == games[at].findtext("path", "") + " won":
                at += 1
        path = games[at].findtext("dialog_before", "") if at < len(games) else ""
        dialog = self.data.xml(path) if path else None
        return len(list(dialog.iter("Conversation"))) if dialog is not None else 0

    def places_won(self):
        """The places whose games left when the phase began have all been won in it."""
        won = collections.Counter(t[2].rsplit(" ", 1)[0] for t in self.seen if t[1] == "game-finished" and
                                  t[2].endswith(" won"))
        out = set()
        for n, paths in self.data.place_games(self.location).items():
            left = paths[self.stood.get(n, (0, 0))[0]:]
            if left and all(won[p] >= left.count(p) for p in left):
                out.add(n)
        return out

    def answer(self, s, rng, dialog):
        d = self.data
        ends = [t[2] for t in self.seen if len(t) > 2 and t[1] == "game-finished"]
        replay = d.centre(HIDING, "button_replay", dialog)
        if dialog == "exit_splash" and ends and ends[-1].endswith(" lost") and replay:
            # A lost game's level end has no Continue: its Replay deals the game anew.
            s.click(replay).wait(120)
        elif dialog == "exit_splash":
            ended = [t[2].rsplit(" ", 1)[0] for t in self.seen if t[1] == "game-finished"]
            entry, _ = self.game_entry(ended[-1]) if ended else (None, None)
            if entry is not None and (entry.findtext("no_active_continue") or "").strip() == "1":
                # A game whose level end has no Continue (the music box's board): its bonus button leads back
                # into the game it was entered from.
                s.click(d.centre(HIDING, "button_bonus", "exit_splash")).wait(120)
                return
            for p in rng.sample(self.dialog_oks[-2:], 2):
                s.click(p).wait(20)
            s.wait(40)
        elif dialog == "comics_dialog":
            # A click a page; after the location's end comics the flow leaves the location (the story's end: the
            # main menu) some frames after their close.
            opened = [t for t in self.seen if t[1] in ("comics-opened", "location-end")]
            pages = opened[-1][2].split(" ")[-1] if opened and opened[-1][1] == "comics-opened" else "1"
            for _ in range(int(pages) if pages.isdigit() and 0 < int(pages) < 10 else 1):
                s.click((SCREEN_W // 2, SCREEN_H // 2)).wait(60)
            began = max((k for k, t in enumerate(self.seen) if t[1] == "location-started"), default=0)
            if any(t[1] == "location-end" for t in self.seen[began:]):
                s.wait(400)
        elif dialog == "dialog_dialogs":
            s.click((SCREEN_W // 2, SCREEN_H // 2)).wait(60)
        elif dialog == "restart_splash" and d.centre(HIDING, "button_cancel", dialog):
            # A board without a move: its New board (OK keeps the board, and the offer comes again).
            s.click(d.centre(HIDING, "button_cancel", dialog)).wait(120)
        else:
            at = d.centre(HIDING, "button_ok", dialog) or d.centre(HIDING, "close", dialog) or d.centre(
                HIDING, "button_close", dialog)
            s.click(at or (SCREEN_W // 2, SCREEN_H // 2)).wait(40)

    def play_game(self, s, rng, st):
        kind, path = st["kind"], st["game"]
        if kind == 14:
            self.play_board(s, rng, st)
        elif kind in CELL_FIELD_KINDS:
            solved = self.solve_field(s, rng, st)
            if not solved:
                # The game's own skip ends it without a level end (no game-finished): its place is done.
                s.click(self.data.centre(HIDING, "ButtonSkip")).wait(60)
                self.skipped.append(path)
                self.done |= {n for n, paths in self.data.place_games(self.location).items() if paths[-1:] == [path]}
        else:
            objects = self.data.objects(path)
            special = self.play_special(s, rng, st)
            if special is None:
                return  # through a door: the sub-location behind it is played from its map
            # Every object of a listed name, one name after another: a pair's two halves in turn.
            wanted = [o for n in (st["list"] or []) for o in objects if o[0] == n and o[0] not in special]
            if not wanted and not special:
                # Nothing listed that the scene file places: clicks on its objects.
                wanted = rng.sample(objects, min(4, len(objects)))
            # A part of a collection opens its award over the scene, which takes the next click: parts last.
            parts = self.data.collection_parts()
            wanted.sort(key=lambda o: o[0] in parts)
            # A prompt the game shows once so many objects are found ("promts:count#N"), answered without a look.
            params = self.game_params(path, st["list"] or [])
            prompt = re.search(r"count#(\d+)", params.get("promts", ""))
            found = int(params.get("find_count", "0") or 0) - len(st["list"] or [])
            names, waits = set(), self.hint_waits(path, st["list"] or [])
            for o in wanted:
                if rng.random() < 0.05:
                    s.click(anywhere(rng)).wait(rng.randint(4, 12))  # careless
                # At its very place: a thin object (the dagger's blade) takes only the presses on its pixels.
                s.click((o[1], o[2])).wait(rng.randint(8, 20))
                if o[0] not in names:
                    names.add(o[0])
                    s.wait(waits.get(o[0], 0))  # its hint's window stands over the scene a while
                    if prompt and found + len(names) == int(prompt.group(1)) and self.ends:
                        s.wait(40).click(self.ends[0]).wait(50)
            # What a game's end shows, answered without a look: a prompt, the award, the level end's Continue
            # (with or without its bonus button), the location's end.
            s.wait(40)
            for at in self.ends[:2]:
                s.click(at).wait(50)
            # The found objects fly home before the level end opens.
            s.wait(260)
            for at in self.ends[2:]:
                s.click(at).wait(50)
            self.progressed = True

    def game_for(self, path, listed=()):
        """The map entry of the game whose scene is path (of the games sharing the scene, the one whose finds hold
        the names listed)."""
        root = self.data.xml(f"Data/Maps/{self.location}/main.xml")
        games = [g for g in (root.iter("Game") if root is not None else []) if g.findtext("path", "") == path]
        finds = lambda g: {f.split("#")[0] for a in g.iter("action") if (a.text or "").startswith("finds:")
                           for f in a.text[6:].split("|")}
        return next((g for g in games if set(listed) <= finds(g)), games[0] if games else None)

    def game_params(self, path, listed=()):
        """The game parameters of the game_for(path, listed): name -> value."""
        game = self.game_for(path, listed)
        out = {}
        for a in game.iter("action") if game is not None else []:
            name, colon, value = (a.text or "").partition(":")
            if colon:
                out.setdefault(name, value)
        return out

    def hint_waits(self, path, listed):
        """The guided hints' windows that a find opens for some seconds, over the scene and its objects: the
        object's name -> frames."""
        game = self.game_for(path, listed)
        hints = self.data.xml(game.findtext("hint_path_name", "")) if game is not None and game.findtext(
            "hint_path_name") else None
        out = {}
        for step in hints.iter("step") if hints is not None else []:
            if step.findtext("type_action") == "FIND_OBJ" and step.findtext("close_type") == "ET_TIME":
                try:
                    out[step.findtext("param1", "")] = int(float(step.findtext("param2", "0"))) * 60 + 20
                except ValueError:
                    continue
        return out

    def game_entry(self, path):
        """The map's entry of the game whose scene is path, and its sub-location's number."""
        root = self.data.xml(f"Data/Maps/{self.location}/main.xml")
        for sub in root.iter("SubLocation") if root is not None else []:
            for g in sub.iter("Game"):
                if g.findtext("path", "") == path:
                    return g, int(sub.findtext("n", "0") or 0)
        return None, None

    def sub_done(self, n):
        paths = self.data.place_games(self.location).get(n, [])
        won = {t[2].rsplit(" ", 1)[0] for t in self.seen if t[1] == "game-finished" and t[2].endswith(" won")}
        return (n in self.done or n in self.places_won() or self.stood.get(n, (0, 0))[0] >= len(paths) > 0
                or (paths and paths[-1] in won))

    def play_special(self, s, rng, st):
        """A scene's special objects, from the scene file and the map's entry of its game: the close-up window
        opened by its object, its objects found in it and the window closed; a secret revealed and its object
        caught; a take-away object carried from the strip to the object that takes it; a composite's halves
        dragged together; a door to a sub-location not yet done (None: the sub-location's map stands now); a lock's
        key found, then the lock opened. The names it played (or that only these ways find), for the plain
        clicks to leave alone."""
        d, path = self.data, st["game"]
        root = d.xml(path)
        game, _ = self.game_entry(path)
        if root is None or game is None:
            return set()
        objs = {}
        for o in root.iter("object"):
            pos = o.find("position")
            try:
                objs[o.findtext("name", "")] = (int(float(pos.findtext("x"))), int(float(pos.findtext("y"))), o)
            except (AttributeError, TypeError, ValueError):
                continue
        at = lambda n: objs[n][:2]
        tag = lambda o, t: (o[2].findtext(t) or "").strip()

        def num(e, t, default=0):
            try:
                return int(float(e.findtext(t, "") or default)) if e is not None else default
            except ValueError:
                return default

        listed = set(st["list"] or [])
        played = set()
        prompt = d.centre(HIDING, "button_ok", "promt_dialog1") or d.centre(HIDING, "button_ok", "promt_dialog")
        # What the location's earlier phases met as well: a window done, an object found, a door used.
        self.met |= {("window", t[2]) for t in self.seen if t[1] == "window-done"}
        self.met |= {("found", t[2].split(" ")[0]) for t in self.seen if t[1] == "object-found"}
        done_windows = {n for k, n in self.met if k == "window"}
        found = {n for k, n in self.met if k == "found"}
        for sg in game.iter("subgame"):
            block, clk = sg.find("sub_game_block"), sg.findtext("clk_object", "")
            if block is None or clk not in objs:
                continue
            cat = block.findtext("category_mutex", "")
            inside = [n for n, o in objs.items() if cat and tag(o, "sub_object") == cat]
            played |= set(inside)
            if block.findtext("unique_name", "") in done_windows or not any(n in listed for n in inside):
                continue
            win, bd = block.find("window_pos"), block.find("button_delta")
            wx, wy = num(win, "x"), num(win, "y")
            s.click(at(clk)).wait(60)
            for n in inside:
                if n in listed:
                    s.click((wx + at(n)[0], wy + at(n)[1])).wait(60)
            if bd is not None:
                # The close button is as large as its picture, 40 pixels square in the sample.
                close = (wx + num(bd, "x") + 20, wy + num(bd, "y") + 20)
                s.move(close).wait(10).click(close).wait(30)
        for n, o in objs.items():
            secret = tag(o, "hide_mutex_secret")
            if secret:
                played.add(n)
            if secret and n not in found:
                s.click(at(n)).wait(60)
                for h, q in objs.items():
                    if tag(q, "hide_object_mutex") == secret:
                        s.click(at(h)).wait(30)
                        played.add(h)
        strip = d.control(HIDING, "inventory")
        member = lambda t: d.number(HIDING, t, 0)
        for n, o in objs.items():
            carried = tag(o, "inventory_obj")
            if carried in objs:
                played |= {n, carried}
                if n in listed:
                    s.click(at(carried)).wait(120)
                    if strip:
                        slot = (strip[0] + member("hos_spot_x") + member("width_segment") // 2,
                                strip[1] + member("hos_spot_y") + member("height_segment") // 2)
                        # Taken up by a click on the strip, put down by the next release.
                        s.click(slot).wait(20).move(at(n)).wait(20)
                    s.click(at(n)).wait(60)
        halves = collections.defaultdict(list)
        for n, o in objs.items():
            if tag(o, "combi_mutex"):
                halves[tag(o, "combi_mutex")].append(n)
        for n, o in objs.items():
            m = tag(o, "receiver_mutex")
            if m:
                played.add(n)
                if n in listed and len(halves[m]) >= 2:
                    s.drag(at(halves[m][0]), at(halves[m][1])).wait(60)
        if any(t[1] == "sub-game-requested" for t in self.seen):
            self.met.add(("sub-game", path))
        for sg in game.iter("subgame"):
            clk, sub = sg.findtext("clk_object", ""), num(sg, "sublocation", -1)
            played.add(clk)
            if sub < 0 and sg.find("sub_game_block") is None and clk in objs and sg.findtext("game", "").strip() \
                    and ("sub-game", path) not in self.met:
                # An object that leads into another game of the place (the music box's board): played once,
                # before the finds, as a later game of the place may need it done.
                self.met.add(("sub-game", path))
                s.click(at(clk)).wait(120)
                s.click(self.help_ok).wait(60)
                return None
            if sub >= 0 and clk in objs and sub in self.places and not self.sub_done(sub) and (
                    "door", sub) not in self.met:
                # The door leads to the sub-location's map; its place there starts its game (once: if it is left
                # unfinished, the map leads there too).
                self.met.add(("door", sub))
                s.click(at(clk)).wait(100).click(self.places[sub]).wait(100)
                for _ in range(2):
                    s.click(self.help_ok).wait(80)
                return None
        for block in game.iter("block"):
            key, lock = block.findtext("find", ""), block.findtext("open", "")
            played |= {key, lock}
            if key in objs and lock in objs and lock in listed:
                if key not in found:
                    s.click(at(key)).wait(30)
                    if prompt:
                        s.click(prompt).wait(30)
                s.click(at(lock)).wait(30)
                if prompt:
                    s.click(prompt).wait(30)
        return played

    def solve_field(self, s, rng, st):
        """A cell-field game's solver, where the player knows one: the mini-games' solvers (their module, once
        there), the 15-puzzle and the swap puzzle from the deal the look read. False leaves the game to its
        skip."""
        try:
            from cellsolvers import solver_for
        except ImportError:
            solver_for = None
        game = next((g for g in self.games.values() if g["path"] == st["game"]),
                    {"kind": st["kind"], "path": st["game"], "finds": []})
        starts = [k for k, t in enumerate(self.seen) if t[1] == "game-started"]
        # A game's deal is traced in its start's frame before the start itself (the letter rows, the jigsaw's
        # pieces).
        first = starts[-1] if starts else len(self.seen)
        while starts and first > 0 and self.seen[first - 1][0] == self.seen[starts[-1]][0] and \
                self.seen[first - 1][1] not in ("game-started", "game-finished"):
            first -= 1
        ahead = self.seen[first:]

        def look(script):
            # The solver's own look: the run a little ahead, its lines after the script's present frame.
            if self.looks >= self.look_limit:
                return None
            self.looks += 1
            end = script.frame + 30
            return [t for t in self.probe(script.text(), end) if t[0].isdigit() and script.frame < int(t[0]) < end]

        solver = solver_for(self.data, self.location, game, ahead, look) if solver_for else None
        if solver:
            for _ in range(80):
                if solver.done:
                    break
                solver.move(s, rng)
            s.wait(60)
            return True
        if st["kind"] not in (5, 10) or not st["state"]:
            return False
        self.ahead = [[0, "minigame-state", st["state"]]]
        self.tile_map = self.tiles()
        if not self.tile_map:
            return False
        game = {"kind": st["kind"], "path": st["game"], "finds": []}
        # What the phase's own clicks did to the field since the game began (a click that closed its help
        # lands there too): the pieces as they lie now, and a piece left selected is let go first.
        selected = None
        for p in self.field_clicks(s, int(self.seen[starts[-1]][0]) if starts else 0):
            selected = self.field_click(game, p, selected)
        if selected is not None:
            s.click(self.cell_centre(game, selected)).wait(20)
        self.tile_path = None
        for _ in range(400):
            before = dict(self.tile_map)
            (self.play_tiles if st["kind"] == 10 else self.play_swaps)(s, Sure(), game)
            if self.tile_map == before and (st["kind"] == 5 or not self.tile_path):
                break
        s.wait(60)
        return True

    def field_clicks(self, s, since):
        """The points of the script's left releases after frame `since` that reach the game: none while a
        dialog stands open (the release that closes one is its own)."""
        opened, shut = collections.defaultdict(list), []
        for t in self.seen:
            if t[1] == "dialog-opened":
                opened[t[2].split(" ")[0]].append(int(t[0]))
            elif t[1] == "dialog-closed" and opened[t[2].split(" ")[0]]:
                shut.append((opened[t[2].split(" ")[0]].pop(), int(t[0])))
        shut += [(f, math.inf) for frames in opened.values() for f in frames]
        at, out = None, []
        for line in s.lines:
            frame, _, rest = line.partition(" ")
            if rest.startswith("move "):
                at = tuple(int(v) for v in rest.split()[1:3])
            elif rest == "release left" and at and int(frame) > since and not any(
                    a <= int(frame) <= b for a, b in shut):
                out.append(at)
        return out

    def cell_centre(self, game, cell):
        x, y, w, h = self.data.field(game["path"])
        side = int(round(len(self.tile_map) ** 0.5))
        return x + cell[0] * w // side + w // (2 * side), y + cell[1] * h // side + h // (2 * side)

    def field_click(self, game, p, selected):
        """A click on the 15-puzzle or the swap puzzle as the game takes it: a tile beside the hole slides into
        it; a piece not at home is selected, selected again let go, and a second one swaps with it. The cell
        selected after it."""
        x, y, w, h = self.data.field(game["path"])
        side = int(round(len(self.tile_map) ** 0.5))
        if not (x <= p[0] < x + w and y <= p[1] < y + h):
            return selected
        cell = ((p[0] - x) * side // w, (p[1] - y) * side // h)
        if cell not in self.tile_map:
            return selected
        if game["kind"] == 10:
            hole = next(c for c, v in self.tile_map.items() if v == side * side - 1)
            if abs(hole[0] - cell[0]) + abs(hole[1] - cell[1]) == 1:
                self.tile_map[hole], self.tile_map[cell] = self.tile_map[cell], self.tile_map[hole]
            return None
        if self.tile_map[cell] == cell[0] + cell[1] * side:
            return selected  # a piece at home takes no click
        if selected is None or selected == cell:
            return None if selected == cell else cell
        self.tile_map[selected], self.tile_map[cell] = self.tile_map[cell], self.tile_map[selected]
        return None

    def play_board(self, s, rng, st):
        """Match-3: the board as the look saw it at rest, swaps of known cells that match until none is known."""
        path = st["game"]
        d = self.data
        centre = d.point(path, "position") or (SCREEN_W // 2, SCREEN_H // 2)
        cols, rows = d.number(path, "width", 7), d.number(path, "height", 6)
        cw, ch = d.number(path, "width_segment", 64), d.number(path, "height_segment", 64)
        cell = lambda c, r: (centre[0] + (2 * c - cols + 1) * cw // 2, centre[1] + (2 * r - rows + 1) * ch // 2)
        board = Board.parse(st["board"]) if st["board"] else None
        if not board or board.cols != cols or board.rows != rows:
            s.wait(60)
            return
        start = s.frame
        plan = BoardPlan(d, path, self.game_entry(path)[0], self.location, self.seen)
        clicked = False
        for _ in range(30 if st["type"] == "group" else 12):
            if st["type"] == "group" and plan.no_spawn:
                # Nothing refills the board: what a click leaves is known, so the clicks are planned ahead for
                # the most pieces the board gives before it runs out of groups.
                g = board.best_groups(plan.feeds)
                if not g:
                    break
                s.click(cell(*g[0])).wait(90)
                board = board.settled(g, plan.feeds)
                clicked = True
                continue
            if st["type"] == "group":
                groups = board.groups()
                if not groups:
                    break
                # The lowest group first: what falls into its place is known, so more groups stay known.
                g = max(groups, key=lambda g: (max(r for _, r in g), rng.random()))
                s.click(cell(*g[0])).wait(90)
                board.fall(g)
                # Beside a column with no cell in it, pieces slide over diagonally: its neighbours are unknown.
                for c in {c for c, _ in g if any(board.at(c, r) == "." for r in range(board.rows))}:
                    for n in (c - 1, c + 1):
                        board.take([(n, board.rows - 1)] if 0 <= n < board.cols else [])
                continue
            if st["type"] == "stretch":
                pair = self.pair_kinds(path)
                placed = [(c, r) for r in range(rows) for c in range(cols) if board.at(c, r) in pair]
                apart = [(a, b) for i, a in enumerate(placed) for b in placed[i + 1:] if board.at(*a) == board.at(*b)]
                if not apart:
                    break
                a, b = apart[0]
                for line, shift in self.stretches(a, b, rows):
                    # A row or a column held by a cell and drawn along; it wraps round the board.
                    held = cell(*line)
                    s.move(held).line("press left")
                    s.wait(6)
                    end = cell(line[0] + shift[0], line[1] + shift[1])
                    for k in range(1, 7):
                        s.move((held[0] + (end[0] - held[0]) * k // 6, held[1] + (end[1] - held[1]) * k // 6)).wait(2)
                    s.line("release left")
                    s.wait(90)
                # What the pair left and anything the lines lined up is no longer known.
                board.take([(c, rows - 1) for c in range(cols)])
                break
            if st["type"] == "spend":
                chains = [c for c in (self.chain(g) for g in board.groups()) if len(c) >= 3]
                if not chains:
                    break
                # A chain that leaves a chain on the board as known after its fall first: a board without one is
                # dealt anew, and its counts with it. Then the kinds the game asks for (its find list), as long as
                # they come; of the others the shortest.
                goal = self.kinds_of(path, next((g["finds"] for g in self.games.values() if g["path"] == path), []))

                def worth(c):
                    after = Board(board.cols, board.rows, board.cells)
                    after.fall(c)
                    left = len(after.groups())
                    wanted = board.at(*c[0]) in goal
                    return left > 0, wanted, len(c) if wanted else -len(c), left, rng.random()

                chain = max(chains, key=worth)
                # Pressed on its first gem, drawn through the others, let go: the chain is taken.
                s.move(cell(*chain[0])).line("press left")
                s.wait(4)
                for p in chain[1:]:
                    s.move(cell(*p)).wait(6)
                s.line("release left")
                s.wait(90)
                board.fall(chain)
                continue
            bridged = plan.bridges if plan.arrow_open(s.frame) else ()
            moves = board.matching_swaps(bridged, plan.fixed)
            if plan.problems and board.has_any(plan.problems):
                # Pieces that leave by falling (onto a trap, out of the bottom): the swaps that take cells from
                # under them first; the swap across the gap waits for the arrow when only it would help.
                sink = {m: board.sinks(m, plan.problems) for m in moves}
                if not any(sink.values()):
                    later = board.matching_swaps(plan.bridges, plan.fixed) if plan.bridges else []
                    if any(board.sinks(m, plan.problems) for m in later):
                        opens = plan.next_open(s.frame)
                        if opens is not None and opens - s.frame < 700:
                            s.wait(opens - s.frame)
                            continue
                moves.sort(key=lambda m: (sink[m], max(m[0][1], m[1][1]), rng.random()), reverse=True)
            elif plan.goal == "scores":
                # Points: the swap whose runs and the falls they bring score the most on the cells known.
                moves.sort(key=lambda m: (board.points(*m), max(m[0][1], m[1][1]), rng.random()), reverse=True)
            else:
                # The lowest first: it leaves the most of the board known.
                moves.sort(key=lambda m: (max(m[0][1], m[1][1]), rng.random()), reverse=True)
            if not moves or plan.clicks_left == 0:
                break
            if plan.clicks_left is not None:
                plan.clicks_left -= 1
            a, b = moves[0]
            if plan.clicks_left is None and rng.random() < 0.06:
                # Careless: two neighbours that line nothing up; the swap goes back.
                c, r = rng.randrange(cols), rng.randrange(rows)
                a, b = (c, r), ((c + 1, r) if c + 1 < cols else (c - 1, r))
            s.click(cell(*a)).wait(rng.randint(2, 8)).click(cell(*b)).wait(90)
            board.swap(a, b, falls=st["type"] in (None, "classic"))
        # A board with no move the player sees: the game offers its restart once its hint finds none either.
        s.wait(40 if s.frame > start else 300)
        if clicked and not board.groups() and plan.restart:
            # The board as known to the last piece has no group left: the offer comes once the hint has looked
            # (and not sooner than its time after the last one), and its New board is taken without a look.
            offered = [int(t[0]) for t in self.seen if len(t) > 2 and t[1] == "match3-restart"]
            mine = getattr(self, "blind_restart", (None, 0))
            last = max(offered + [mine[1] if mine[0] is s else -10 ** 6])
            s.wait(max(0, max(s.frame + 300, last + plan.offer_gap + 240) - s.frame))
            s.click(plan.restart).wait(150)
            self.blind_restart = (s, s.frame)


    def kinds_of(self, path, names):
        """The board characters of the named pieces: their places in the board's "random_objects"."""
        root = self.data.xml(path)
        listed = root.find("random_objects") if root is not None else None
        pieces = [a.text for a in listed.iter("action")] if listed is not None else []
        digits = "0123456789abcdefghijklmnopqrstuvwxyz"
        return {digits[k] for k, n in enumerate(pieces[:len(digits)]) if n in names}

    def pair_kinds(self, path):
        """The board characters of the pieces that leave in pairs (a description with a "mutex")."""
        return flagged_kinds(self.data, self.location, path, "mutex")

    @staticmethod
    def stretches(a, b, rows):
        """The line moves that bring the piece at a next to the one at b: ((column, row), (columns, rows))
        each, the held cell and how far it is drawn."""
        (c1, r1), (c2, r2) = a, b
        if abs(r1 - r2) == 1:
            return [((c1, r1), (c2 - c1, 0))]
        if abs(c1 - c2) == 1:
            return [((c1, r1), (0, r2 - r1))]
        moves = []
        if c1 == c2:
            # Out of b's column first, along a's own row.
            step = 1 if c1 == 0 else -1
            moves.append(((c1, r1), (step, 0)))
            c1 += step
        t = r2 + 1 if r2 + 1 < rows else r2 - 1
        moves.append(((c1, r1), (0, t - r1)))
        moves.append(((c1, t), (c2 - c1, 0)))
        return [m for m in moves if m[1] != (0, 0)]

    @staticmethod
    def chain(group):
        """A path through neighbouring cells of a group, as long as a short search finds."""
        cells = set(group)
        best = []

        def walk(path, budget):
            nonlocal best
            if len(path) > len(best):
                best = list(path)
            if budget[0] <= 0 or len(best) >= 8:
                return
            budget[0] -= 1
            c, r = path[-1]
            for q in ((c + 1, r), (c - 1, r), (c, r + 1), (c, r - 1)):
                if q in cells and q not in path:
                    path.append(q)
                    walk(path, budget)
                    path.pop()

        for start in group[:4]:
            walk([start], [200])
        return best


class Sure(random.Random):
    """The solver's way every time: a roll that always falls below the careless branch."""

    def random(self):
        return 0.0


def story_state(trace):
    """What stands at the end of a trace: the scene kind, the dialogs open (in opening order), the location, the
    game running and its step, its find list, the match-3 board at rest and its type, a cell-field state."""
    st = {"scene": None, "open": [], "location": None, "game": None, "kind": None, "step": None, "list": None,
          "board": None, "type": None, "state": None, "finished": None}
    for t in trace:
        if len(t) < 2:
            continue
        event, rest = t[1], t[2] if len(t) > 2 else ""
        if event == "scene-created":
            st["scene"] = rest
            if rest != "4":
                st.update(open=[], game=None, step=None, list=None)
        elif event == "dialog-opened":
            st["open"].append(rest.split(" ")[0])
            st["finished"] = None
        elif event == "dialog-closed":
            name = rest.split(" ")[0]
            if name in st["open"]:
                st["open"].reverse()
                st["open"].remove(name)
                st["open"].reverse()
        elif event == "location-started":
            st.update(location=rest, game=None, list=None, open=[])
        elif event == "game-started":
            kind, _, path = rest.partition(" ")
            st.update(game=path, kind=int(kind) if kind.isdigit() else None, board=None, state=None, finished=None)
        elif event == "game-finished":
            st.update(game=None, list=None, board=None, state=None, finished=int(t[0]))
        elif event == "flow-step":
            st["step"] = rest
        elif event == "find-list":
            st["list"] = rest.split(",") if rest else []
        elif event == "match3-board":
            st["board"] = rest
        elif event == "match3-type":
            st["type"] = rest
        elif event == "minigame-state" and st["state"] is None:
            st["state"] = rest
    return st


class FreePlayMode(StoryMode):
    """Free play: the locations' map from the main menu, a location on it, its games. Free play keeps no
    progress: a game started again lists every object again."""
    keeps_finds = False

    def __init__(self, data):
        super().__init__(data, "garden", name="free_play")
        self.spots = data.location_spots()

    def prepare(self, user, rng):
        # The story has reached the attic and unlocked free play: its locations before it are open.
        write_arrival(user, "attic", self.data.block_time("attic"), free_play=True)

    def begin(self, user, trace):
        self.probes = 0
        self.set_location(self.location)

    def enter(self, s, rng):
        s.click(self.data.centre(MENU, "FreePlay")).wait(150)
        if self.spots:
            name, at = rng.choice(self.spots)
            self.set_location(name)
            s.click(jitter(rng, at, 20, 20)).wait(150)
        s.click(self.data.centre(HIDING, "button_ok", "global_map_dialog")).wait(20)
        self.start_place(s, rng)


class Match3Mode(StoryMode):
    """The workshop's match-3 boards: swaps that match, read from the board as the game traces it, held lines,
    the HUD's type buttons and items."""

    def __init__(self, data):
        super().__init__(data, "workshop")
        self.board = None  # the board as the player last knew it: kinds, '.' no cell, '?' not known
        self.type = "classic"

    def start_place(self, s, rng):
        super().start_place(s, rng)
        # The board is dealt from the seed: the run played ahead shows it at rest, and the tutorial's page over it.
        self.board = None
        boards = [t for t in self.ahead if t[1] == "match3-board"]
        types = [t[2] for t in self.ahead if t[1] == "match3-type"]
        pages = [int(t[0]) for t in self.ahead if t[1] == "tutorial-page"]
        if boards:
            self.board = Board.parse(boards[0][2])
            s.wait(max(0, int(boards[0][0]) - s.frame) + 10)
        if pages:
            s.wait(max(0, pages[0] - s.frame) + 20)
            s.click(self.data.centre(HIDING, "button_ok", "tutorial_splash")).wait(20)
        if types:
            self.type = types[-1]

    def play(self, s, rng):
        game = self.game or {"path": ""}
        d = self.data
        path = game["path"] or "Data/Maps/workshop/match3.xml"
        centre = d.point(path, "position") or (SCREEN_W // 2, SCREEN_H // 2)
        cols, rows = d.number(path, "width", 7), d.number(path, "height", 6)
        cw, ch = d.number(path, "width_segment", 64), d.number(path, "height_segment", 64)
        cell = lambda c, r: (centre[0] + (2 * c - cols + 1) * cw // 2, centre[1] + (2 * r - rows + 1) * ch // 2)
        roll = rng.random()
        c, r = rng.randrange(cols), rng.randrange(rows)
        board = self.board if self.board and self.board.cols == cols and self.board.rows == rows else None
        if roll < 0.7:
            move = None
            if board and rng.random() < 0.85:
                if self.type == "group":
                    groups = board.groups()
                    if groups:
                        g = rng.choice(groups)
                        s.click(cell(*g[0]))
                        board.take(g)
                        s.wait(70)
                        return
                else:
                    moves = board.matching_swaps()
                    move = rng.choice(moves) if moves else None
            if move is None:
                dc, dr = rng.choice([(1, 0), (-1, 0), (0, 1), (0, -1)])
                move = ((c, r), (min(max(c + dc, 0), cols - 1), min(max(r + dr, 0), rows - 1)))
            (a, b) = move
            s.click(cell(*a)).wait(rng.randint(2, 8)).click(cell(*b))
            if board:
                board.swap(a, b)
            s.wait(70)
        elif roll < 0.78:
            # A stretch line held over the board.
            s.drag(cell(c, r), cell(rng.randrange(cols), rng.randrange(rows)), steps=10)
            self.board = None
        elif roll < 0.84:
            # A type button or a turn of the board.
            s.click(d.centre(HIDING, rng.choice(["classic_btn", "group_btn", "spend_btn", "stretch_btn", "gun_btn",
                                                 "left_rotate_btn", "right_rotate_btn"])))
            self.board = None
        elif roll < 0.88:
            # An item out of the inventory onto the board.
            inv = d.control(HIDING, "inventory")
            if inv:
                s.drag((inv[0] + rng.randrange(max(1, inv[2])), inv[1] + inv[3] // 2), cell(c, r))
                self.board = None
        elif roll < 0.93 and self.hud:
            s.click(rng.choice(self.hud))
        elif roll < 0.98:
            s.click(rng.choice(self.dialog_oks + [anywhere(rng)]))
        else:
            s.wait(rng.randint(20, 100))
            self.start_place(s, rng)
        s.wait(rng.randint(6, 40))


def flagged_kinds(data, location, path, tag):
    """The board characters of the pieces whose description (in the location's list) sets the tag."""
    root = data.xml(path)
    listed = root.find("random_objects") if root is not None else None
    names = [a.text for a in listed.iter("action")] if listed is not None else []
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"
    out = set()
    objects = data.xml(f"Data/Maps/{location}/Objects.xml")
    for o in objects.iter("Object") if objects is not None else []:
        desc = data.xml(o.text or "")
        if desc is None or (desc.findtext(".//" + tag) or "0").strip() in ("", "0"):
            continue
        name = desc.findtext(".//name", "")
        if name in names and names.index(name) < len(digits):
            out.add(digits[names.index(name)])
    return out


class BoardPlan:
    """What a player reads off a match-3 board before moving: the goal its game names, the pieces that leave by
    falling (onto a trap, out of the bottom) and take no swap, the cells that are neighbours across a gap while
    the divide arrow shows, and when the arrow shows, from the arrow's last change the look saw."""

    def __init__(self, data, path, game, location, seen):
        listed = game.find("game_params") if game is not None else None
        params = [a.text or "" for a in listed.iter("action")] if listed is not None else []
        self.goal = next((t.split(":", 1)[1] for t in params if t.startswith("game_accept:")), "")
        self.problems = flagged_kinds(data, location, path, "artefact") | flagged_kinds(data, location, path,
                                                                                       "fallen_down")
        self.fixed = self.problems | flagged_kinds(data, location, path, "mutex")
        root = data.xml(path)
        cols, rows = data.number(path, "width", 7), data.number(path, "height", 6)
        words = (root.findtext("words") or "").split() if root is not None else []
        laid = len(words) == cols * rows
        kind = lambda c, r: int(words[r * cols + c]) if laid and words[r * cols + c].isdigit() else 0
        self.bridges = []
        if root is not None and root.find("divide_anim_arroy") is not None and laid:
            # Two cells of a line with only gap cells (kind 6) between them.
            for r in range(rows):
                for c in range(cols):
                    if kind(c, r) < 1 or kind(c, r) == 6:
                        continue
                    for dc, dr in ((1, 0), (0, 1)):
                        n = 1
                        while 0 <= c + dc * n < cols and 0 <= r + dr * n < rows and kind(c + dc * n, r + dr * n) == 6:
                            n += 1
                        q = (c + dc * n, r + dr * n)
                        if n > 1 and q[0] < cols and q[1] < rows and kind(*q) >= 1 and kind(*q) != 6:
                            self.bridges.append(((c, r), q))
        frames = lambda name: float(root.findtext(name) or 0) * 60 if root is not None else 0
        self.life, self.hide = frames("divide_life_Time"), frames("divide_min_lim")
        self.steady = frames("divide_min_lim") == frames("divide_max_lim")  # its times the same each round
        starts = [k for k, t in enumerate(seen) if len(t) > 1 and t[1] == "game-started"]
        changes = [t for t in seen[starts[-1] if starts else 0:] if len(t) > 2 and t[1] == "match3-divide"]
        self.last = (int(changes[-1][0]), changes[-1][2]) if changes else None
        self.no_spawn = any(t.startswith("no_spawn:") and t.split(":", 1)[1] not in ("", "0") for t in params)
        self.feeds = lambda c, r: 0 <= c < cols and 0 <= r < rows and (not laid or kind(c, r) not in (0, 6))
        self.restart = data.centre(HIDING, "button_cancel", "restart_splash")
        self.offer_gap = 15 * 60  # the offer's own time before it comes again
        # Under a click limit every swap counts, whether it lines gems up or not; a new board counts from 0.
        limit = next((t.split(":", 1)[1] for t in params if t.startswith("click_limit:")), "0")
        self.clicks_left = None
        if limit.isdigit() and int(limit) > 0:
            since = seen[starts[-1]:] if starts else seen
            dealt = [k for k, t in enumerate(since) if len(t) > 1 and t[1] == "match3-type"]
            used = sum(1 for t in since[dealt[-1] if dealt else 0:] if len(t) > 1 and t[1] == "match3-swap")
            self.clicks_left = max(0, int(limit) - used)

    def arrow_open(self, frame, margin=40):
        """The arrow shows now and for the margin's frames more (a swap's time)."""
        return self.next_open(frame, margin) == frame

    def next_open(self, frame, margin=40):
        """The first frame from this one on at which the arrow shows for the margin's frames more; None when the
        look could not tell."""
        if not self.bridges or not self.last or self.life <= 0:
            return None
        at, what = self.last
        start = at if what == "shown" else at + self.hide
        if what != "shown" and not self.steady:
            return None
        for _ in range(1000):
            end = start + self.life - margin
            if frame < end:
                return int(max(frame, start))
            if not self.steady:
                return None
            start += self.life + self.hide
        return None


class Board:
    """A match-3 board as traced: one character a cell, row after row; runs of three or more of one kind in a row
    or a column clear, and what lies above a cleared cell is no longer known."""

    def __init__(self, cols, rows, cells):
        self.cols, self.rows, self.cells = cols, rows, list(cells)

    @staticmethod
    def parse(details):
        try:
            size, cells = details.split(" ", 1)
            cols, rows = (int(v) for v in size.split("x"))
        except ValueError:
            return None
        return Board(cols, rows, cells.strip()) if len(cells.strip()) == cols * rows else None

    def at(self, c, r):
        return self.cells[r * self.cols + c] if 0 <= c < self.cols and 0 <= r < self.rows else "."

    def known(self, c, r):
        return self.at(c, r) not in ".?"

    def runs(self):
        out = set()
        for r in range(self.rows):
            for c in range(self.cols):
                k = self.at(c, r)
                if k in ".?":
                    continue
                for dc, dr in ((1, 0), (0, 1)):
                    n = 1
                    while self.at(c + dc * n, r + dr * n) == k:
                        n += 1
                    if n >= 3:
                        out.update((c + dc * i, r + dr * i) for i in range(n))
        return out

    def matching_swaps(self, bridges=(), fixed=()):
        """The swaps of known neighbours that line three up; `bridges` are more pairs of cells that count as
        neighbours (across a gap), `fixed` kinds that no swap moves."""
        pairs = [((c, r), (c + dc, r + dr)) for r in range(self.rows) for c in range(self.cols)
                 for dc, dr in ((1, 0), (0, 1))] + list(bridges)
        out = []
        for a, b in pairs:
            if not (self.known(*a) and self.known(*b)) or self.at(*a) == self.at(*b) or (
                    self.at(*a) in fixed or self.at(*b) in fixed):
                continue
            self._exchange(a, b)
            if self.runs():
                out.append((a, b))
            self._exchange(a, b)
        return out

    def has_any(self, kinds):
        return any(k in kinds for k in self.cells)

    def sinks(self, move, kinds):
        """How many rows the pieces of the kinds go down after the swap, its runs and their falls."""
        where = lambda b: {(c, r): b.at(c, r) for r in range(b.rows) for c in range(b.cols) if b.at(c, r) in kinds}
        before = where(self)
        after = Board(self.cols, self.rows, self.cells)
        after.swap(*move, falls=True)
        moved = 0
        for (c, r), k in where(after).items():
            above = [rr for (cc, rr), kk in before.items() if cc == c and kk == k and rr <= r]
            moved += r - max(above) if above else 0
        return moved

    def points(self, a, b):
        """The points the swap scores on the cells known: 50 a piece of a run, 5 more each past the third, and
        15 times its place to each run the falls bring after the first."""
        t = Board(self.cols, self.rows, self.cells)
        t._exchange(a, b)
        total = 0
        for k in range(10):
            gone = t.runs()
            if not gone:
                break
            total += 50 * len(gone) + 5 * max(0, len(gone) - 3) + 15 * k
            t.fall(gone)
        return total

    def _exchange(self, a, b):
        i, j = a[1] * self.cols + a[0], b[1] * self.cols + b[0]
        self.cells[i], self.cells[j] = self.cells[j], self.cells[i]

    def swap(self, a, b, falls=False):
        """A swap as the player expects it to go; with `falls`, the pieces above a run fall into its place and
        only the new ones at the top are unknown (runs among the known ones clear in turn)."""
        if not (self.known(*a) and self.known(*b)):
            return
        self._exchange(a, b)
        gone = self.runs()
        if not gone:
            self._exchange(a, b)  # no match: the pieces go back
        if not falls:
            self.take(gone)
            return
        for _ in range(10):
            if not gone:
                break
            self.fall(gone)
            gone = self.runs()

    def fall(self, cells):
        """The cleared cells filled from above, column by column (a column with a gap of no cell is not known
        after it)."""
        for c in {c for c, _ in cells}:
            column = [self.at(c, r) for r in range(self.rows)]
            if "." in column:
                self.take([(c, r) for cc, r in cells if cc == c])
                continue
            kept = [column[r] for r in range(self.rows) if (c, r) not in cells]
            column = ["?"] * (self.rows - len(kept)) + kept
            for r in range(self.rows):
                self.cells[r * self.cols + c] = column[r]

    def take(self, cells):
        for c, r in cells:
            for above in range(r + 1):
                if self.at(c, above) != ".":
                    self.cells[above * self.cols + c] = "?"

    def settled(self, cells, feeds):
        """The board with the cells taken and nothing refilling them: pieces fall straight down, and past a
        neighbour that cannot feed the cell below (feeds(c, r) false: no cell there, or a gap) diagonally, as the
        game plans its falls, row by row from the bottom. Unknown pieces fall like known ones."""
        b = Board(self.cols, self.rows, self.cells)
        for c, r in cells:
            b.cells[r * b.cols + c] = "."
        for _ in range(4 * b.rows):
            moves, targets = {}, set()

            def go(src, dst):
                c, r = dst
                if not (0 <= c < b.cols and 0 <= r < b.rows) or not feeds(c, r) or dst in targets:
                    return False
                if b.at(c, r) != "." and dst not in moves:
                    return False
                moves[src] = dst
                targets.add(dst)
                return True

            for r in range(b.rows - 2, -1, -1):
                for c in range(b.cols):
                    if (c, r) in moves or b.at(c, r) == ".":
                        continue
                    if go((c, r), (c, r + 1)):
                        continue
                    right = 0 <= c + 1 < b.cols and feeds(c + 1, r)
                    left = 0 <= c - 1 < b.cols and feeds(c - 1, r)
                    if not right and go((c, r), (c + 1, r + 1)):
                        continue
                    if not left:
                        go((c, r), (c - 1, r + 1))
            if not moves:
                break
            kinds = {src: b.at(*src) for src in moves}
            for c, r in moves:
                b.cells[r * b.cols + c] = "."
            for src, (c, r) in moves.items():
                b.cells[r * b.cols + c] = kinds[src]
        return b

    def best_groups(self, feeds, width=40, depth=12):
        """The group to click first on a board nothing refills: of a short beam search over the clicks, the
        first of the line that takes the most pieces."""
        beam = [(0, self, None)]
        best = (0, None)
        for _ in range(depth):
            grown = []
            for taken, b, first in beam:
                for g in b.groups():
                    grown.append((taken + len(g), b.settled(g, feeds), first or g))
            if not grown:
                break
            grown.sort(key=lambda t: (t[0], len(t[1].groups())), reverse=True)
            beam = grown[:width]
            if beam[0][0] > best[0]:
                best = (beam[0][0], beam[0][2])
        return best[1]

    def groups(self):
        seen, out = set(), []
        for r in range(self.rows):
            for c in range(self.cols):
                if (c, r) in seen or not self.known(c, r):
                    continue
                k, group, todo = self.at(c, r), [], [(c, r)]
                seen.add((c, r))
                while todo:
                    p = todo.pop()
                    group.append(p)
                    for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                        q = (p[0] + dc, p[1] + dr)
                        if q not in seen and self.at(*q) == k:
                            seen.add(q)
                            todo.append(q)
                if len(group) >= 3:
                    out.append(group)
        return out


class PhysicsMode(Mode):
    """The physics levels from the chooser: each level's known placement mostly (the levels won one after the
    other), else instruments dragged anywhere, turned, linked, Go, Stop, Refresh, the ring, the editor."""
    endless = True

    def __init__(self, data, play_back):
        super().__init__(data)
        self.play_back = play_back
        self.name = "physics" + ("_play_back" if play_back else "")
        self.base = {n: data.centre(BASE, n) for n in ("ButtonGo", "ButtonStop", "ButtonRefresh", "ButtonMenu",
                                                       "right_rot", "left_rot", "mirror", "link", "delete",
                                                       "ButtonHelp")}
        self.base_all = data.all_centres(BASE)
        self.levels = data.physics_levels()  # (name, title, mini-game number, full time), in playing order
        self.solutions = data.level_solutions()
        self.level = 0  # the plain level the chooser's levels slot starts
        self.placed = False

    def prepare(self, user, rng):
        write_settings(user, self.play_back)

    def plain(self):
        return [lv for lv in self.levels if not lv[2]]

    def begin(self, user, trace):
        titles = [t[2] for t in trace if len(t) > 2 and t[1] == "level-started"]
        plain = [lv[1] for lv in self.plain()]
        if titles and titles[-1] in plain:
            self.level = plain.index(titles[-1])
        self.placed = False

    def panel(self, n):
        d = self.data
        lst = d.control(BASE, "list_comp")
        row = d.control("Data/Gui/Base/list_comp.xml", "template")
        sub = d.control("Data/Gui/Base/list_comp.xml", "instruments")
        icon = d.control("Data/Gui/Base/instrument_list.xml", "template")
        if not (lst and row and sub and icon):
            return None
        return (lst[0] + row[0] + sub[0] + icon[0] + icon[3] // 2,
                lst[1] + row[1] + row[3] + sub[1] + icon[1] + icon[3] * n + icon[3] // 2)

    def dialog_ok(self, dialog, layout):
        box, inner = self.data.control(BASE, dialog), self.data.control(layout, "button_ok")
        return (box[0] + inner[0] + inner[2] // 2, box[1] + inner[1] + inner[3] // 2) if box and inner else None

    def level_end_next(self):
        box, inner = self.data.control(BASE, "exit_splash"), self.data.control("Data/Gui/Base/level_end.xml",
                                                                               "button_ok")
        at = self.data.point("Data/Game_Param.xml", "bonus_continue_pos")
        return (box[0] + at[0] + inner[2] // 2, box[1] + at[1] + inner[3] // 2) if box and inner and at else None

    def close_dialogs(self, s):
        s.click(self.dialog_ok("global_map_dialog", "Data/Gui/Base/global_map.xml")).wait(30)
        s.click(self.dialog_ok("help_dialog", "Data/Gui/Base/help_dialog.xml")).wait(30)

    def enter(self, s, rng):
        d = self.data
        s.click(d.centre(MENU, "MGames")).wait(50)
        chooser = d.control(MENU, "mini_games_dialog")
        slot = "GL" if rng.random() < 0.85 else f"G{rng.randint(1, 6)}"
        levels = d.control(CHOOSER, slot)
        if chooser and levels:
            s.click((chooser[0] + levels[0] + levels[2] // 2, chooser[1] + levels[1] + levels[3] // 2)).wait(70)
        self.mini = slot != "GL"
        self.placed = False
        self.close_dialogs(s)

    @staticmethod
    def screen(x, y):
        return int(round(x + SCREEN_W / 2)), int(round(GROUND - y))

    def solve(self, s, rng):
        """The level's known placement, Go, and on from its level end."""
        name, title, _, full = self.plain()[self.level]
        for p in self.solutions.get(name, []):
            at = self.screen(p["x"], p["y"])
            s.drag(self.panel(0), at, steps=8).wait(10)
            s.wheel((at[0] + 4, at[1]), p["turns"])
            for g in p["then"]:
                if g["kind"] == "ring":
                    # The ring opens around the instrument under the mouse; its buttons stand round it.
                    s.move(at).wait(40)
                    s.click(ring_button(at, g["action"])).wait(30)
                    continue
                target = self.screen(g["x"], g["y"])
                if g["kind"] == "click":
                    s.click(target).wait(10)
                else:
                    start = self.screen(*g["from"]) if g.get("from") else at
                    s.move(start).wait(40)
                    angle = 2 * math.pi * 4 / 6
                    s.click((start[0] + round(math.sin(angle) * 65), start[1] - round(math.cos(angle) * 65)))
                    s.wait(10).click(target).wait(40)
        s.click(self.base["ButtonGo"]).wait(min(60 * (full + 2), 60 * 12))
        s.click(self.level_end_next()).wait(60)
        self.close_dialogs(s)
        if self.level + 1 < len(self.plain()):
            self.level += 1

    def play(self, s, rng):
        roll = rng.random()
        world = lambda: (rng.randrange(40, SCREEN_W - 260), rng.randrange(80, int(GROUND) + 30))
        if not self.placed and not self.mini and rng.random() < 0.6:
            self.placed = True
            self.solve(s, rng)
            self.placed = False
            return
        if roll < 0.35:
            at = world() if rng.random() < 0.85 else anywhere(rng)
            # The first instrument is in every level; the panel's further rows hold one in some.
            s.drag(self.panel(rng.choice([0, 0, 0, 1, 2])), at, steps=8).wait(6)
            self.placed = True
            if rng.random() < 0.5:
                s.wheel((at[0] + 4, at[1]), rng.choice([-2, -1, 1, 2, 3]))
            if rng.random() < 0.2:
                # The ring's link button, then a partner somewhere.
                s.move(at).wait(40)
                s.click((at[0] + round(math.sin(2 * math.pi * 4 / 6) * 65),
                         at[1] - round(math.cos(2 * math.pi * 4 / 6) * 65))).wait(10).click(world()).wait(30)
        elif roll < 0.5:
            s.click(self.base["ButtonGo"]).wait(rng.randint(20, 300))
        elif roll < 0.6:
            s.click(self.base["ButtonStop"]).wait(rng.choice([1, 10, 60]))
        elif roll < 0.66:
            s.click(self.base["ButtonRefresh"]).wait(60)
            self.placed = False
        elif roll < 0.74:
            s.drag(world(), world())
        elif roll < 0.82:
            s.click(self.base[rng.choice(["right_rot", "left_rot", "mirror", "link", "delete"])])
        elif roll < 0.85:
            s.key("E").wait(20)
        elif roll < 0.93 and self.base_all:
            s.click(rng.choice(self.base_all))
        else:
            s.click(self.level_end_next()).wait(30)
            self.close_dialogs(s)
        s.wait(rng.randint(4, 40))

    def menu(self, s, rng):
        s.click(self.base["ButtonMenu"]).wait(90)

    def escape_menu(self, s, rng):
        self.menu(s, rng)

    def escape_exit(self, s, rng):
        s.key("Escape").wait(30)
        s.click(self.dialog_ok("exit_dialog", "Data/Gui/Base/exit_dialog.xml")).wait(60)


# The ring's buttons clockwise from the first after the top, the last on top; a level's expected action names one.
RING_BUTTONS = ["right_rot", "action", "delete", "link", "left_rot", "mirror"]
RING_ACTIONS = {"turn": "right_rot", "switch_on": "action", "switch_off": "action", "delete": "delete",
                "link": "link", "mirror": "mirror"}
RING_REACH = 65  # the open ring's radius less the buttons' inset, in screen units


def ring_button(at, action):
    """The screen point of the ring's button for an expected action, the ring open around `at`."""
    k = RING_BUTTONS.index(RING_ACTIONS[action]) + 1
    angle = 2 * math.pi * k / len(RING_BUTTONS)
    return at[0] + round(math.sin(angle) * RING_REACH), at[1] - round(math.cos(angle) * RING_REACH)


def solve_sliding(piece_at, columns, rows, hole):
    """The cells to click one after another, each beside the hole, that bring every piece of a sliding puzzle
    home (piece_at: row-major cell -> piece, a piece's number its home cell); empty when none is found. The rows
    from the top one at a time, a piece at a time (breadth first over the row's pieces and the hole), then the
    last two rows whole."""
    piece_at, path = list(piece_at), []

    def stage(tracked, first_free):
        start = tuple(piece_at.index(p) for p in tracked) + (piece_at.index(hole),)
        parent, queue, found = {start: None}, collections.deque([start]), None
        while queue:
            state = queue.popleft()
            if state[:-1] == tuple(tracked):
                found = state
                break
            at = state[-1]
            c, r = at % columns, at // columns
            for nc, nr in ((c - 1, r), (c + 1, r), (c, r - 1), (c, r + 1)):
                n = nr * columns + nc
                if not (0 <= nc < columns and 0 <= nr < rows) or n < first_free:
                    continue
                moved = tuple(at if v == n else v for v in state[:-1]) + (n,)
                if moved not in parent:
                    parent[moved] = state
                    queue.append(moved)
        if found is None:
            return False
        cells = []
        while parent[found] is not None:
            cells.append(found[-1])
            found = parent[found]
        for cell in reversed(cells):
            h = piece_at.index(hole)
            piece_at[h], piece_at[cell] = piece_at[cell], piece_at[h]
            path.append(cell)
        return True

    first_free = 0
    for row in range(rows - 2):
        for c in range(columns):
            if not stage([row * columns + k for k in range(c + 1)], first_free):
                return []
        first_free = (row + 1) * columns
    if not stage([cell for cell in range(first_free, columns * rows) if cell != hole], first_free):
        return []
    return path if piece_at == list(range(columns * rows)) else []


class RandomMode(Mode):
    """The soak's input: clicks on every layout's controls and anywhere, drags, keys, typed text, the wheel and
    focus changes, wandering through the menus, their dialogs, the games and back."""
    name = "random"

    def __init__(self, data):
        super().__init__(data)
        self.centres = control_centres(data.folder)

    def whole(self, rng, frames):
        return input_script(rng, frames, self.centres)


CELL_FIELD_KINDS = {5, 10, 11, 12, 13, 15, 16, 17}


def modes(data):
    return [StoryRoad(data), Match3Mode(data), StoryMode(data, "minigames", cell_field=True),
            PhysicsMode(data, False), StoryMode(data, "museum"), PhysicsMode(data, True), FreePlayMode(data),
            StoryMode(data, "manor"), StoryMode(data, "garden"), StoryMode(data, "library"),
            StoryMode(data, "attic"), RandomMode(data)]


def phase_script(mode, rng, frames):
    """A phase of the mode: in from the main menu, moves, now and then out and back in; the way out that ends the
    program, if one is taken, ends the script."""
    if hasattr(mode, "whole"):
        return mode.whole(rng, frames), ["random"]
    s = Script()
    s.wait(5).key("Escape").wait(55)
    mode.enter(s, rng)
    ways = []
    while s.frame < frames - 60:
        roll = rng.random()
        if roll < 0.012:
            mode.menu(s, rng)
            ways.append("menu")
            mode.detour(s, rng)
            mode.enter(s, rng)
        elif roll < 0.02:
            mode.escape_menu(s, rng)
            ways.append("escape_menu")
            mode.detour(s, rng)
            mode.enter(s, rng)
        elif roll < 0.023:
            mode.escape_exit(s, rng)
            ways.append("escape_exit")
            break
        else:
            mode.play(s, rng)
            if getattr(mode, "spent", False):
                ways.append("escape_exit")
                break
    if not ways or ways[-1] != "escape_exit":
        ways.append("quit")
    s.lines.sort(key=lambda line: int(line.split(" ", 1)[0]))
    return s.text(), ways


# ---------------------------------------------------------------------------------------------------------------
# A phase: the run and its checks.

def run_game(build, data, user, script_path, seed, frames, trace_path, errors_path, timeout):
    env = dict(os.environ, GAME_HEADLESS="1", GAME_DATA=data, GAME_USER_DATA=user, GAME_INPUT=script_path,
               GAME_SEED=str(seed), GAME_FRAMES=str(frames), GAME_TRACE=trace_path, SDL_VIDEODRIVER="offscreen",
               SDL_AUDIODRIVER="dummy", LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "0"),
               # A held load ends in a known frame whatever the loader's speed: the same seed, the same run.
               GAME_LOAD_FRAMES=str(LOAD_FRAMES))
    samples = []
    with open(errors_path, "w") as errors:
        proc = subprocess.Popen([os.path.join(build, "bin", "game")], env=env, stdout=subprocess.DEVNULL,
                                stderr=errors)

        def sample():
            while proc.poll() is None:
                kb = resident_kb(proc.pid)
                if kb:
                    samples.append(kb)
                time.sleep(0.5)

        sampler = threading.Thread(target=sample, daemon=True)
        sampler.start()
        try:
            code, hung = proc.wait(timeout=timeout), False
        except subprocess.TimeoutExpired:
            proc.kill()
            code, hung = proc.wait(), True
        sampler.join()
    return code, hung, samples


def trace_lines(path):
    try:
        return [line.split(" ", 2) for line in open(path, errors="replace").read().splitlines()]
    except OSError:
        return []


def all_progress(user):
    """Every profile's progress by profile name, and the problems of those that do not read."""
    out, problems = {}, []
    for path in progress_files(user):
        try:
            out[os.path.basename(os.path.dirname(path))] = read_progress_file(path)
        except ValueError as e:
            problems.append(f"{path} does not read: {e}")
    return out, problems


def main_games(progress):
    """The main game each sub-location stands at and the points its games scored (the copies of the main games'
    results, by sub-location)."""
    return {sub - 1000: (game, score) for sub, game, score in progress["results"] if 1000 <= sub < 10000}


def check_phase(code, hung, samples, errors_path, trace, user, before, frames, timeout, story=(), levels=()):
    """The phase's findings. `story`: the story's locations in order; `levels`: (name, title, mini-game) of the
    physics levels."""
    findings = []
    if hung:
        findings.append(f"still running after {timeout} s: killed")
    elif code < 0:
        findings.append(f"ended by signal {-code}")
    elif code != 0:
        findings.append(f"exit code {code}")
    text = open(errors_path, errors="replace").read()
    m = SANITIZER.search(text)
    if m:
        findings.append("sanitizer report: " + m.group(0))
    problems, _ = check_profiles(user)
    findings += problems
    after, problems = all_progress(user)
    findings += problems
    for path in level_save_files(user):
        try:
            read_level_save(path)
        except ValueError as e:
            findings.append(f"{path} does not read: {e}")
    order = {name: k for k, name in enumerate(story)}
    # A plain level whose level end opened is won, and kept as won in the progress.
    plain = {title: name for name, title, mini, *_ in levels if not mini}
    ended = {plain[t[2].rsplit(" ", 1)[0]] for t in trace if len(t) > 2 and t[1] == "level-end" and
             t[2].rsplit(" ", 1)[0] in plain}
    for path, now in after.items():
        was = (before or {}).get(path)
        if now["money"] < 0:
            findings.append(f"{path}: money {now['money']}")
        unsaved = sorted(ended - set(now.get("won levels", [])))
        if unsaved and path == PROFILE:
            findings.append(f"{path}: levels won in the phase not kept as won: {unsaved}")
        if not was:
            continue
        lost = sorted(set(was.get("won levels", [])) - set(now.get("won levels", [])))
        if lost:
            findings.append(f"{path}: won levels lost: {lost}")
        back = was["location"] in order and now["location"] in order and order[now["location"]] < order[was["location"]]
        if back:
            findings.append(f"{path}: the story went back from {was['location']} to {now['location']}")
        if was["location"] == now["location"]:
            lost = [g for g in was["done"] if g not in now["done"]]
            if lost:
                findings.append(f"{path}: won games lost: {lost}")
            then, at = main_games(was), main_games(now)
            # A match-3 board dealt anew (a type button, the restart's new board) starts its points again from 0;
            # a type traced at a game's start is the saved type, no deal.
            started = {t[0] for t in trace if len(t) > 1 and t[1] == "game-started"}
            dealt = any(len(t) > 1 and t[1] == "match3-type" and t[0] not in started for t in trace)
            # So does a lost game played again by its level end's Replay.
            dealt = dealt or any(len(t) > 2 and t[1] == "game-finished" and t[2].endswith(" lost") for t in trace)
            behind = sorted(sub for sub, game in then.items()
                            if sub in at and (at[sub][0] < game[0] or (not dealt and at[sub] < game)))
            if behind:
                findings.append(f"{path}: places back at an earlier game or fewer points: {behind}")
        if (was["location"] == now["location"] or not back) and now["score"] < was["score"]:
            findings.append(f"{path}: total score dropped from {was['score']} to {now['score']}")
    # A scene kind first made in the phase's second half loads its pictures there: growth that says nothing of a
    # leak.
    seen, late = set(), False
    for parts in trace:
        if len(parts) >= 3 and parts[1] == "scene-created":
            if parts[2] not in seen and parts[0].isdigit() and int(parts[0]) > frames // 2:
                late = True
            seen.add(parts[2])
    first, second = max(samples[:len(samples) // 2], default=0), max(samples[len(samples) // 2:], default=0)
    if len(samples) >= 8 and second > first + MEMORY_SLACK_KB and not late:
        findings.append(f"memory grew from {first} kB to {second} kB")
    return findings, after, max(samples, default=0)


def game_first(trace):
    """The trace with each game's start before the find list it fills in the same frame (the game traces its list
    first): a list belongs to the game it is traced for, also when a door leads from one game into another."""
    out = []
    for parts in trace:
        k = len(out)
        if len(parts) >= 3 and parts[1] == "game-started":
            while k and len(out[k - 1]) >= 3 and out[k - 1][0] == parts[0] and out[k - 1][1] == "find-list":
                k -= 1
        out.insert(k, parts)
    return out


def check_finds(trace, found):
    """Objects found stay found: a find game started again (after a way out, or in the next phase) lists none
    of the rows that left its list, until the game is finished. `found` (scene path -> names) carries over from
    phase to phase of a mode."""
    findings, scene, last = [], None, None
    for parts in game_first(trace):
        if len(parts) < 3:
            continue
        event, rest = parts[1], parts[2]
        if event == "game-started":
            scene, last = rest.split(" ", 1)[-1], None
        elif event == "game-finished":
            found.pop(rest.rsplit(" ", 1)[0], None)
            scene = None
        elif event == "find-list" and scene:
            rows = set(rest.split(","))
            if last is None:
                again = sorted(rows & found.get(scene, set()))
                if again:
                    findings.append(f"frame {parts[0]}: {scene} lists again what was found: {','.join(again)}")
            else:
                found.setdefault(scene, set()).update(last - rows)
            last = rows
    return findings


KIND_NAMES = {0: "find", 1: "find", 2: "silhouettes", 3: "coinciding", 4: "differences", 5: "swap puzzle",
              6: "lantern", 7: "pairs", 8: "magnifier", 9: "glass", 10: "15-puzzle", 11: "word search",
              12: "letter rows", 13: "jigsaw", 14: "match-3", 15: "find-pair", 16: "memory", 17: "open-safe"}


def tally(trace):
    out = {"games started": 0, "games finished": 0, "games won": 0, "levels won": 0, "objects found": 0,
           "scenes": set(), "by kind": {}}
    kinds = {}
    for parts in trace:
        if len(parts) < 2:
            continue
        event, rest = parts[1], parts[2] if len(parts) > 2 else ""
        if event == "game-finished":
            out["games finished"] += 1
            out["games won"] += rest.endswith(" won")
            kind = kinds.get(rest.rsplit(" ", 1)[0], "?")
            key = f"{kind} {'won' if rest.endswith(' won') else 'lost'}"
            out["by kind"][key] = out["by kind"].get(key, 0) + 1
        elif event == "game-started":
            out["games started"] += 1
            kind, _, path = rest.partition(" ")
            kinds[path] = KIND_NAMES.get(int(kind), kind) if kind.isdigit() else kind
        elif event == "level-decided" and rest.startswith("1"):
            out["levels won"] += 1
        elif event == "object-found":
            out["objects found"] += 1
        elif event == "scene-created":
            out["scenes"].add(rest)
    return out


def replay(folder, build, timeout):
    meta = json.load(open(os.path.join(folder, "phase.json")))
    work = tempfile.mkdtemp(prefix="player_replay_")
    user = os.path.join(work, "user")
    shutil.copytree(os.path.join(folder, "user_before"), user)
    trace, errors = os.path.join(work, "trace"), os.path.join(work, "stderr")
    code, hung, samples = run_game(build, meta["data"], user, os.path.join(folder, "input.txt"), meta["seed"],
                                   meta["frames"], trace, errors, timeout)
    data = Data(meta["data"])
    findings, _, _ = check_phase(code, hung, samples, errors, trace_lines(trace), user, meta.get("before"),
                                 meta["frames"], timeout, data.story(), data.physics_levels())
    if meta.get("keeps_finds", True):
        findings += check_finds(trace_lines(trace), {k: set(v) for k, v in meta.get("found", {}).items()})
    print(f"replay of {meta['mode']} seed {meta['seed']}: exit {code}; "
          f"{'; '.join(findings) if findings else 'no finding'}; trace {trace}, errors {errors}")
    return 1 if findings else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--minutes", type=float, default=0)
    parser.add_argument("--phases", type=int, default=0, help="without --minutes: this many phases (default one a mode)")
    parser.add_argument("--frames-per-phase", type=int, default=2400)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4, help="modes played side by side (each its own user folder)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--phase-timeout", type=float, default=1200, help="seconds before a phase counts as hung")
    parser.add_argument("--probes", type=int, default=PROBES_PER_PHASE,
                        help="runs played ahead a phase, each from its first frame, to read what a start shows")
    parser.add_argument("--story-looks", type=int, default=STORY_LOOKS,
                        help="runs played ahead a story phase (each the whole run so far) before it ends by quitting")
    parser.add_argument("--modes", help="only these modes, comma-separated (default every mode)")
    parser.add_argument("--story-from", help="the story mode begins at this location's arrival (default a new profile)")
    parser.add_argument("--replay", help="a finding's folder: its phase run again")
    parser.add_argument("--keep", help="the folder for findings (default a new temporary folder)")
    parser.add_argument("--keep-all", action="store_true", help="keep every phase's folder, not only a finding's")
    args = parser.parse_args()
    if args.replay:
        return replay(args.replay, args.build, args.phase_timeout)

    work = args.keep or tempfile.mkdtemp(prefix="player_")
    os.makedirs(work, exist_ok=True)
    # One copy of the game runs per data folder: each mode plays on a copy of its own.
    all_modes = modes(Data(SAMPLE))
    if args.modes:
        wanted = args.modes.split(",")
        unknown = [w for w in wanted if w not in [m.name for m in all_modes]]
        if unknown:
            parser.error(f"no mode {unknown}; the modes: {', '.join(m.name for m in all_modes)}")
        all_modes = [m for m in all_modes if m.name in wanted]
    if args.story_from:
        if args.story_from not in Data(SAMPLE).story():
            parser.error(f"no story location {args.story_from}; the story: {', '.join(Data(SAMPLE).story())}")
        for mode in all_modes:
            if isinstance(mode, StoryRoad):
                mode.start = args.story_from
    for mode in all_modes:
        folder = os.path.join(work, "data_" + mode.name)
        if not os.path.isdir(folder):
            shutil.copytree(SAMPLE, folder)
        mode.data_folder = folder
    deadline = time.time() + args.minutes * 60 if args.minutes > 0 else None
    count = args.phases or len(all_modes)
    began = time.time()
    lock = threading.Lock()
    state = {"failed": False, "peak": 0, "phases": 0, "totals": {}, "reached": set(), "kinds": {}}
    last_trace = {}

    def phase_run(phase, mode, found):
        """One phase of the mode; its findings (empty when none)."""
        seed = args.seed * 1000 + phase
        rng = random.Random(seed)
        user = os.path.join(work, "user_" + mode.name)
        if not os.path.isdir(user):
            os.makedirs(user)
            mode.prepare(user, rng)
        before, _ = all_progress(user)
        mode.begin(user, last_trace.get(mode.name, []))
        keep = os.path.join(work, f"phase{phase}")
        # A run on the folders of an earlier one (--keep) keeps that run's findings: this phase takes a new name.
        again = 1
        while os.path.exists(keep):
            again += 1
            keep = os.path.join(work, f"phase{phase}.{again}")
        os.makedirs(keep)
        shutil.copytree(user, os.path.join(keep, "user_before"))
        probes = [0]

        def probe(text, frames):
            """The phase's run so far, played ahead on a copy of the user folder: its trace."""
            probes[0] += 1
            ahead = os.path.join(keep, f"probe{probes[0]}")
            os.makedirs(ahead)
            shutil.copytree(os.path.join(keep, "user_before"), os.path.join(ahead, "user"))
            open(os.path.join(ahead, "input.txt"), "w").write(text)
            run_game(args.build, mode.data_folder, os.path.join(ahead, "user"), os.path.join(ahead, "input.txt"),
                     seed, frames, os.path.join(ahead, "trace.txt"), os.path.join(ahead, "stderr.txt"),
                     args.phase_timeout)
            lines = trace_lines(os.path.join(ahead, "trace.txt"))
            shutil.rmtree(ahead, ignore_errors=True)
            return lines

        mode.probe, mode.probe_limit = probe, args.probes
        if hasattr(mode, "look_limit"):
            mode.look_limit = args.story_looks
        text, ways = phase_script(mode, rng, args.frames_per_phase)
        script = os.path.join(keep, "input.txt")
        open(script, "w").write(text)
        trace_path, errors = os.path.join(keep, "trace.txt"), os.path.join(keep, "stderr.txt")
        data_folder = mode.data_folder
        json.dump({"mode": mode.name, "seed": seed, "frames": args.frames_per_phase, "data": data_folder,
                   "before": before, "ways": ways, "found": {k: sorted(v) for k, v in found.items()},
                   "keeps_finds": mode.keeps_finds},
                  open(os.path.join(keep, "phase.json"), "w"))
        start = time.time()
        code, hung, samples = run_game(args.build, data_folder, user, script, seed, args.frames_per_phase,
                                       trace_path, errors, args.phase_timeout)
        trace = trace_lines(trace_path)
        last_trace[mode.name] = trace
        data = Data(data_folder)
        findings, _, top = check_phase(code, hung, samples, errors, trace, user, before, args.frames_per_phase,
                                       args.phase_timeout, data.story(), data.physics_levels())
        if mode.keeps_finds:
            findings += check_finds(trace, found)
        t = tally(trace)
        skips = f", skipped {len(mode.skipped)}" if getattr(mode, "skipped", None) else ""
        if isinstance(mode, StoryRoad):
            # Where the road stands after the phase, and when: the minutes each location was reached and left.
            try:
                skips += f", at {read_progress(user)['location']} by minute {(time.time() - began) / 60:.1f}"
            except (ValueError, TypeError, KeyError):
                pass
        with lock:
            state["peak"] = max(state["peak"], top)
            state["phases"] += 1
            state["reached"].add(mode.name)
            for k in ("games started", "games finished", "games won", "levels won", "objects found"):
                state["totals"][k] = state["totals"].get(k, 0) + t[k]
            for k, v in t["by kind"].items():
                state["kinds"][k] = state["kinds"].get(k, 0) + v
            print(f"phase {phase} {mode.name} seed {seed}: {time.time() - start:.1f} s, exit {code}, "
                  f"ways {','.join(ways)}, scenes {sorted(t['scenes'])}, found {t['objects found']}, games started "
                  f"{t['games started']}, finished {t['games finished']} (won {t['games won']}) {t['by kind'] or ''}, levels won "
                  f"{t['levels won']}{skips}, peak {top // 1024} MB: "
                  f"{'FINDING: ' + '; '.join(findings) if findings else 'ok'}",
                  flush=True)
            if findings:
                state["failed"] = True
                print(f"kept in {keep}; replay: {sys.argv[0]} --replay {keep} --build {args.build}", flush=True)
        if not findings and not args.keep_all:
            shutil.rmtree(keep, ignore_errors=True)
        return findings

    # Phase k plays mode k modulo the modes' count; a mode's phases run one after the other, on its own folder,
    # and the modes take turns: a free worker takes the story road when it is free, else the mode whose next phase
    # comes first.
    n = len(all_modes)
    next_phase = list(range(n))
    busy = set()
    founds = [{} for _ in range(n)]

    def take():
        with lock:
            if state["failed"]:
                return None
            free = [m for m in range(n) if m not in busy]
            if deadline is None:
                free = [m for m in free if next_phase[m] < count]
            elif time.time() >= deadline:
                free = [m for m in free if next_phase[m] < n]  # every mode once, whatever the time
            if not free:
                return None
            # The story road goes first whenever it is free: it walks the whole story on one worker, phase after
            # phase; the other modes take turns on the others.
            m = min(free, key=lambda k: (not isinstance(all_modes[k], StoryRoad), next_phase[k]))
            busy.add(m)
            phase = next_phase[m]
            next_phase[m] += n
            return m, phase

    def worker():
        while True:
            got = take()
            if got is None:
                # Another mode's phase may still be due once a busy one is done.
                with lock:
                    if not busy or state["failed"]:
                        return
                time.sleep(0.5)
                continue
            m, phase = got
            try:
                phase_run(phase, all_modes[m], founds[m])
            except Exception:
                # The player's own fault ends the run as failed, never as a run without findings.
                traceback.print_exc()
                with lock:
                    state["failed"] = True
                print(f"phase {phase} {all_modes[m].name}: the player failed writing its script", flush=True)
            finally:
                with lock:
                    busy.discard(m)

    workers = [threading.Thread(target=worker) for _ in range(max(1, args.jobs))]
    for w in workers:
        w.start()
    for w in workers:
        w.join()
    failed = state["failed"]
    print(f"player: {state['phases']} phases in {time.time() - began:.0f} s, modes {sorted(state['reached'])}, "
          f"{', '.join(f'{k} {v}' for k, v in state['totals'].items())}, games finished by kind "
          f"{dict(sorted(state['kinds'].items()))}, peak resident {state['peak'] // 1024} MB, "
          f"{'FAILED' if failed else 'no finding'}")
    if not failed and not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
