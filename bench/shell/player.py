#!/usr/bin/env python3
"""The seeded player: the real program run headless on a copy of the sample game, phase after phase, each phase
one mode played the way a curious and careless person plays it. Every place it clicks is read from the data the
game reads (layouts, maps, scenes, descriptions, boards, the physics levels' panel): in a find game mostly the
listed objects, sometimes other objects, empty places, the HUD and its dialogs' buttons; in the cell-field games
clicks and drags over the field; in match-3 swaps of neighbouring cells; in a physics level instruments dragged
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
import json
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import xml.etree.ElementTree as ET

from datafiles import resolve_in
from soak import MEMORY_SLACK_KB, SANITIZER, check_profiles, resident_kb

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLE = os.path.join(ROOT, "sample-data")
PROFILE = "Player"
MENU = "Data/Gui/Authorize/AuthorizeInterface.xml"
CHOOSER = "Data/Gui/Authorize/mini_games_dialog.xml"
HIDING = "Data/Gui/Hiding/main.xml"
BASE = "Data/Gui/Base/MainIntarface.xml"
SCREEN_W, SCREEN_H = 1024, 768
GROUND = SCREEN_H * 0.95  # where the physics world's y = 0 is drawn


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
        root = self.xml(f"Data/Maps/{location}/Global_Map.xml")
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


# ---------------------------------------------------------------------------------------------------------------
# The profile's files, as the game writes them.

def _text(t):
    b = t.encode("utf-8")
    return struct.pack("<i", len(b)) + b


def write_arrival(user, location, time_left):
    """A progress that stands at the location's arrival, as the game writes it on arriving there."""
    out = _text("3.0") + _text(location) + struct.pack("<iii", 0, 0, 0) + b"\0\1" + struct.pack("<i", 0)
    out += struct.pack("<4i", 0, 0, 0, 0) + struct.pack("<8i", *([0] * 8))
    out += struct.pack("<8i", 1, 0, -1, time_left, 0, 70, -1, 0)
    out += struct.pack("<2i", 0, 0) + struct.pack("<i", 0) + struct.pack("<2i", 0, 0) + struct.pack("<3i", 0, 0, 0)
    path = os.path.join(user, "Profiles", PROFILE, PROFILE + ".save")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(out)


def write_settings(user, play_back):
    """The profile's settings file with play back on or off, and "options.cfg" naming it."""
    folder = os.path.join(user, "Profiles", PROFILE)
    os.makedirs(folder, exist_ok=True)
    flags = bytes([0, 0, 0, 1 if play_back else 0, 1, 1, 1, 1])
    with open(os.path.join(folder, PROFILE + ".prf"), "wb") as f:
        f.write(_text(PROFILE) + _text("Novice") + struct.pack("<3i", 70, 80, 0) + flags)
    with open(os.path.join(user, "Profiles", "options.cfg"), "wb") as f:
        f.write(_text(PROFILE))


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def int(self):
        if self.at + 4 > len(self.data):
            raise ValueError(f"cut at {self.at}")
        (v,) = struct.unpack_from("<i", self.data, self.at)
        self.at += 4
        return v

    def bool(self):
        if self.at >= len(self.data):
            raise ValueError(f"cut at {self.at}")
        self.at += 1
        return self.data[self.at - 1] != 0

    def str(self):
        n = self.int()
        if n < 0 or self.at + n > len(self.data):
            raise ValueError(f"text of {n} at {self.at}")
        self.at += n
        return self.data[self.at - n:self.at].decode("utf-8", "replace")

    def each(self, element):
        n = self.int()
        if n < 0 or n > len(self.data):
            raise ValueError(f"count {n} at {self.at}")
        return [element() for _ in range(n)]

    def strings(self):
        return self.each(self.str)


def read_progress(user):
    """The progress file's money, total score and won games; None without one; raises ValueError when it does not
    read to its end."""
    path = os.path.join(user, "Profiles", PROFILE, PROFILE + ".save")
    if not os.path.exists(path):
        return None
    r = Reader(open(path, "rb").read())
    if r.str() != "3.0":
        raise ValueError("not a progress of this version")
    location = r.str()
    money = r.int()
    r.int(), r.int(), r.bool(), r.bool()
    for _ in range(5):
        r.int()
    r.each(lambda: (r.str(), r.int()))
    r.each(r.int)
    r.strings(), r.strings()
    r.each(lambda: (r.str(), r.int()))
    r.each(lambda: (r.str(), r.int(), r.int(), r.int()))
    r.strings(), r.strings()
    r.each(lambda: ([r.int() for _ in range(6)], r.each(lambda: (r.str(), r.int()))))
    r.strings()
    r.each(lambda: (r.str(), r.bool()))
    score = r.int()
    r.strings(), r.strings()
    r.each(lambda: (r.str(), r.strings()))
    done = r.strings()

    def result():
        r.str(), r.str(), r.bool(), r.int(), r.int()
        game_score = r.int()
        r.int(), r.int(), r.bool(), r.bool()
        sub, game = r.int(), r.int()
        r.str(), r.str(), r.str(), r.str(), r.str(), r.bool(), r.bool()
        r.strings()
        r.each(lambda: (r.str(), r.int()))
        r.each(r.int)
        return sub, game, game_score

    results = r.each(result)
    if r.at != len(r.data):
        raise ValueError(f"{len(r.data) - r.at} bytes after the end")
    return {"location": location, "money": money, "score": score, "done": sorted(set(done)), "results": results}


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
    endless = False  # Escape ends the program in this mode

    def __init__(self, data):
        self.data = data

    def prepare(self, user, rng):
        """The user folder before the mode's first phase."""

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


class StoryMode(Mode):
    """A story location's map and its games; the hidden-object kinds and the cell-field mini-games alike."""

    def __init__(self, data, location, cell_field=False):
        super().__init__(data)
        self.location, self.cell_field = location, cell_field
        self.name = location
        self.places = data.map_places(location)
        self.games = data.games(location)
        self.hud = data.all_centres(HIDING)
        self.help_ok = data.centre(HIDING, "button_ok", "help_dialog")
        self.dialog_oks = [p for p in (data.centre(HIDING, "button_ok", d) for d in (
            "exit_splash", "end_location_dialog", "promt_dialog", "find_global_obj_dialog1", "alert_dialog",
            "subsublocation_dlg")) if p]
        # The level end's Continue stands where the game parameters put it, with or without its bonus button.
        splash, ok = data.control(HIDING, "exit_splash"), data.control(HIDING, "button_ok", "exit_splash")
        for corner in ("default_continue_pos", "bonus_continue_pos"):
            at = data.point("Data/Game_Param.xml", corner)
            if splash and ok and at:
                self.dialog_oks.append((splash[0] + at[0] + ok[2] // 2, splash[1] + at[1] + ok[3] // 2))
        self.game = None

    def prepare(self, user, rng):
        write_arrival(user, self.location, self.data.block_time(self.location))

    def enter(self, s, rng):
        s.click(self.data.centre(MENU, "Play")).wait(150)
        self.start_place(s, rng)

    def start_place(self, s, rng):
        if not self.places:
            return
        # The first places open first: a careless player still tries the others now and then.
        order = sorted(self.places)
        n = rng.choices(order, weights=[1.0 / (1 + i) for i in range(len(order))])[0]
        self.game = self.games.get(n)
        s.click(jitter(rng, self.places[n])).wait(100)
        s.click(self.help_ok).wait(40)

    def play(self, s, rng):
        game = self.game or {"kind": 0, "path": "", "finds": []}
        roll = rng.random()
        if self.cell_field and game["path"]:
            self.play_field(s, rng, game)
            s.wait(rng.randint(4, 40))
            return
        if roll < 0.65:
            objects = self.data.objects(game["path"]) if game["path"] else []
            listed = [o for o in objects if o[0] in game["finds"]] or objects
            if listed:
                o = rng.choice(listed if rng.random() < 0.8 else objects)
                if rng.random() < 0.1:
                    # A composite half or a take-away object carried somewhere.
                    s.drag((o[1], o[2]), anywhere(rng))
                else:
                    s.click(jitter(rng, (o[1], o[2]), 3, 3))
            else:
                s.click(anywhere(rng))
        elif roll < 0.75:
            s.click(anywhere(rng))
        elif roll < 0.87 and self.hud:
            s.click(rng.choice(self.hud))
        elif roll < 0.95 and self.dialog_oks:
            s.click(rng.choice(self.dialog_oks))
        elif roll >= 0.95:
            # Back on the map, another place.
            s.wait(rng.randint(20, 200))
            self.start_place(s, rng)
        s.wait(rng.randint(4, 40))

    def play_field(self, s, rng, game):
        x, y, w, h = self.data.field(game["path"])
        inside = lambda: (x + rng.randrange(max(1, w)), y + rng.randrange(max(1, h)))
        roll = rng.random()
        objects = self.data.objects(game["path"])
        if objects and roll < 0.3:
            o = rng.choice(objects)
            s.click((o[1], o[2]))
        elif roll < 0.6:
            s.click(inside()).wait(rng.randint(1, 6)).click(inside())
        elif roll < 0.8:
            s.drag(inside(), inside())
        elif roll < 0.87:
            s.wheel(inside(), rng.choice([-1, 1, 2]))
        elif roll < 0.95 and self.hud:
            s.click(rng.choice(self.hud))
        else:
            s.click(rng.choice(self.dialog_oks + [anywhere(rng)]))

    def menu(self, s, rng):
        s.click(self.data.centre(HIDING, "ButtonMenu", "right_menu")).wait(90)


class Match3Mode(StoryMode):
    def __init__(self, data):
        super().__init__(data, "workshop")
        self.board = "Data/Maps/workshop/match3.xml"

    def play(self, s, rng):
        d = self.data
        centre = d.point(self.board, "position") or (SCREEN_W // 2, SCREEN_H // 2)
        cols, rows = d.number(self.board, "width", 7), d.number(self.board, "height", 6)
        cw, ch = d.number(self.board, "width_segment", 64), d.number(self.board, "height_segment", 64)
        cell = lambda c, r: (centre[0] + (2 * c - cols + 1) * cw // 2, centre[1] + (2 * r - rows + 1) * ch // 2)
        roll = rng.random()
        c, r = rng.randrange(cols), rng.randrange(rows)
        if roll < 0.7:
            dc, dr = rng.choice([(1, 0), (-1, 0), (0, 1), (0, -1)])
            s.click(cell(c, r)).wait(rng.randint(2, 8)).click(cell(min(max(c + dc, 0), cols - 1),
                                                              min(max(r + dr, 0), rows - 1)))
        elif roll < 0.8:
            # A stretch line held over the board.
            s.drag(cell(c, r), cell(rng.randrange(cols), rng.randrange(rows)), steps=10)
        elif roll < 0.92 and self.hud:
            s.click(rng.choice(self.hud))
        else:
            s.click(rng.choice(self.dialog_oks + [anywhere(rng)]))
        s.wait(rng.randint(6, 60))


class PhysicsMode(Mode):
    endless = True

    def __init__(self, data, play_back):
        super().__init__(data)
        self.play_back = play_back
        self.name = "physics" + ("_play_back" if play_back else "")
        self.base = {n: data.centre(BASE, n) for n in ("ButtonGo", "ButtonStop", "ButtonRefresh", "ButtonMenu",
                                                       "right_rot", "left_rot", "mirror", "link", "delete",
                                                       "ButtonHelp")}
        self.base_all = data.all_centres(BASE)

    def prepare(self, user, rng):
        write_settings(user, self.play_back)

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

    def enter(self, s, rng):
        d = self.data
        s.click(d.centre(MENU, "MGames")).wait(50)
        chooser = d.control(MENU, "mini_games_dialog")
        levels = d.control(CHOOSER, "GL")
        if chooser and levels:
            s.click((chooser[0] + levels[0] + levels[2] // 2, chooser[1] + levels[1] + levels[3] // 2)).wait(70)
        s.click(self.dialog_ok("global_map_dialog", "Data/Gui/Base/global_map.xml")).wait(30)
        s.click(self.dialog_ok("help_dialog", "Data/Gui/Base/help_dialog.xml")).wait(30)

    def play(self, s, rng):
        roll = rng.random()
        world = lambda: (rng.randrange(40, SCREEN_W - 260), rng.randrange(80, int(GROUND) + 30))
        if roll < 0.4:
            at = world() if rng.random() < 0.85 else anywhere(rng)
            # The first instrument is in every level; the panel's further rows hold one in some.
            s.drag(self.panel(rng.choice([0, 0, 0, 1, 2])), at, steps=8).wait(6)
            if rng.random() < 0.5:
                s.wheel((at[0] + 4, at[1]), rng.choice([-2, -1, 1, 2, 3]))
        elif roll < 0.55:
            s.click(self.base["ButtonGo"]).wait(rng.randint(20, 300))
        elif roll < 0.65:
            s.click(self.base["ButtonStop"]).wait(rng.choice([1, 10, 60]))
        elif roll < 0.7:
            s.click(self.base["ButtonRefresh"]).wait(60)
        elif roll < 0.78:
            s.drag(world(), world())
        elif roll < 0.84:
            s.click(self.base[rng.choice(["right_rot", "left_rot", "mirror", "link", "delete"])])
        elif roll < 0.87:
            s.key("E").wait(20)
        elif roll < 0.95 and self.base_all:
            s.click(rng.choice(self.base_all))
        else:
            s.click(self.dialog_ok("global_map_dialog", "Data/Gui/Base/global_map.xml")).wait(20)
            s.click(self.dialog_ok("help_dialog", "Data/Gui/Base/help_dialog.xml"))
        s.wait(rng.randint(4, 40))

    def menu(self, s, rng):
        s.click(self.base["ButtonMenu"]).wait(90)

    def escape_menu(self, s, rng):
        self.menu(s, rng)

    def escape_exit(self, s, rng):
        s.key("Escape").wait(60)


def modes(data):
    return [StoryMode(data, "museum"), Match3Mode(data), StoryMode(data, "minigames", cell_field=True),
            PhysicsMode(data, False), StoryMode(data, "garden"), PhysicsMode(data, True),
            StoryMode(data, "library"), StoryMode(data, "attic")]


def phase_script(mode, rng, frames):
    """A phase of the mode: in from the main menu, moves, now and then out and back in; the way out that ends the
    program, if one is taken, ends the script."""
    s = Script()
    s.wait(5).key("Escape").wait(55)
    mode.enter(s, rng)
    ways = []
    while s.frame < frames - 60:
        roll = rng.random()
        if roll < 0.035:
            mode.menu(s, rng)
            ways.append("menu")
            mode.enter(s, rng)
        elif roll < 0.05:
            mode.escape_menu(s, rng)
            ways.append("escape_menu")
            mode.enter(s, rng)
        elif roll < 0.055:
            mode.escape_exit(s, rng)
            ways.append("escape_exit")
            break
        else:
            mode.play(s, rng)
    if not ways or ways[-1] != "escape_exit":
        ways.append("quit")
    s.lines.sort(key=lambda line: int(line.split(" ", 1)[0]))
    return s.text(), ways


# ---------------------------------------------------------------------------------------------------------------
# A phase: the run and its checks.

def run_game(build, data, user, script_path, seed, frames, trace_path, errors_path, timeout):
    env = dict(os.environ, GAME_HEADLESS="1", GAME_DATA=data, GAME_USER_DATA=user, GAME_INPUT=script_path,
               GAME_SEED=str(seed), GAME_FRAMES=str(frames), GAME_TRACE=trace_path, SDL_VIDEODRIVER="offscreen",
               SDL_AUDIODRIVER="dummy", LP_NUM_THREADS=os.environ.get("LP_NUM_THREADS", "0"))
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


def check_phase(code, hung, samples, errors_path, trace, user, before, frames, timeout):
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
    after = None
    try:
        after = read_progress(user)
    except ValueError as e:
        findings.append(f"the progress file does not read: {e}")
    if after:
        if after["money"] < 0:
            findings.append(f"money {after['money']}")
        if before and before["location"] == after["location"]:
            lost = [g for g in before["done"] if g not in after["done"]]
            if lost:
                findings.append(f"won games lost: {lost}")
            if after["score"] < before["score"]:
                findings.append(f"total score dropped from {before['score']} to {after['score']}")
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


def check_finds(trace, found):
    """Objects found stay found: a find game started again (after a way out, or in the next phase) lists none
    of the rows that left its list, until the game is finished. `found` (scene path -> names) carries over from
    phase to phase of a mode."""
    findings, scene, last = [], None, None
    for parts in trace:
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


def tally(trace):
    out = {"games started": 0, "games finished": 0, "games won": 0, "levels won": 0, "objects found": 0, "scenes": set()}
    for parts in trace:
        if len(parts) < 2:
            continue
        event, rest = parts[1], parts[2] if len(parts) > 2 else ""
        if event == "game-finished":
            out["games finished"] += 1
            out["games won"] += rest.endswith(" won")
        elif event == "level-decided" and rest.startswith("1"):
            out["levels won"] += 1
        elif event == "game-started":
            out["games started"] += 1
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
    findings, _, _ = check_phase(code, hung, samples, errors, trace_lines(trace), user, meta.get("before"),
                                 meta["frames"], timeout)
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
    for mode in all_modes:
        folder = os.path.join(work, "data_" + mode.name)
        if not os.path.isdir(folder):
            shutil.copytree(SAMPLE, folder)
        mode.data_folder = folder
    deadline = time.time() + args.minutes * 60 if args.minutes > 0 else None
    count = args.phases or len(all_modes)
    began = time.time()
    lock = threading.Lock()
    state = {"failed": False, "peak": 0, "phases": 0, "totals": {}, "reached": set()}

    def phase_run(phase, mode, found):
        """One phase of the mode; its findings (empty when none)."""
        seed = args.seed * 1000 + phase
        rng = random.Random(seed)
        user = os.path.join(work, "user_" + mode.name)
        if not os.path.isdir(user):
            os.makedirs(user)
            mode.prepare(user, rng)
        try:
            before = read_progress(user)
        except ValueError:
            before = None
        keep = os.path.join(work, f"phase{phase}")
        os.makedirs(keep, exist_ok=True)
        shutil.copytree(user, os.path.join(keep, "user_before"))
        text, ways = phase_script(mode, rng, args.frames_per_phase)
        script = os.path.join(keep, "input.txt")
        open(script, "w").write(text)
        trace_path, errors = os.path.join(keep, "trace.txt"), os.path.join(keep, "stderr.txt")
        data_folder = mode.data_folder
        json.dump({"mode": mode.name, "seed": seed, "frames": args.frames_per_phase, "data": data_folder,
                   "before": before, "ways": ways, "found": {k: sorted(v) for k, v in found.items()}},
                  open(os.path.join(keep, "phase.json"), "w"))
        start = time.time()
        code, hung, samples = run_game(args.build, data_folder, user, script, seed, args.frames_per_phase,
                                       trace_path, errors, args.phase_timeout)
        trace = trace_lines(trace_path)
        findings, _, top = check_phase(code, hung, samples, errors, trace, user, before, args.frames_per_phase,
                                       args.phase_timeout)
        findings += check_finds(trace, found)
        t = tally(trace)
        with lock:
            state["peak"] = max(state["peak"], top)
            state["phases"] += 1
            state["reached"].add(mode.name)
            for k in ("games started", "games finished", "games won", "levels won", "objects found"):
                state["totals"][k] = state["totals"].get(k, 0) + t[k]
            print(f"phase {phase} {mode.name} seed {seed}: {time.time() - start:.1f} s, exit {code}, "
                  f"ways {','.join(ways)}, scenes {sorted(t['scenes'])}, found {t['objects found']}, games started "
                  f"{t['games started']}, finished {t['games finished']} (won {t['games won']}), levels won "
                  f"{t['levels won']}, peak {top // 1024} MB: {'FINDING: ' + '; '.join(findings) if findings else 'ok'}",
                  flush=True)
            if findings:
                state["failed"] = True
                print(f"kept in {keep}; replay: {sys.argv[0]} --replay {keep} --build {args.build}", flush=True)
        if not findings and not args.keep_all:
            shutil.rmtree(keep, ignore_errors=True)
        return findings

    # Phase k plays mode k modulo the modes' count; a mode's phases run one after the other, on its own folder.
    def mode_worker(m):
        found, phase = {}, m
        while not state["failed"]:
            if deadline is None and phase >= count:
                break
            if deadline is not None and time.time() >= deadline and phase >= m + len(all_modes):
                break
            if phase_run(phase, all_modes[m], found):
                break
            phase += len(all_modes)

    pending = list(range(min(len(all_modes), max(count, 1) if deadline is None else len(all_modes))))
    workers = []

    def next_mode():
        while pending and not state["failed"]:
            with lock:
                if not pending:
                    return
                m = pending.pop(0)
            mode_worker(m)

    for _ in range(max(1, args.jobs)):
        w = threading.Thread(target=next_mode)
        w.start()
        workers.append(w)
    for w in workers:
        w.join()
    failed = state["failed"]
    print(f"player: {state['phases']} phases in {time.time() - began:.0f} s, modes {sorted(state['reached'])}, "
          f"{', '.join(f'{k} {v}' for k, v in state['totals'].items())}, peak resident {state['peak'] // 1024} MB, "
          f"{'FAILED' if failed else 'no finding'}")
    if not failed and not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
