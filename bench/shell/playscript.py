"""What the scripted headless plays of the shell benchmarks share: places read from the sample game's data (a
control of a GUI layout, a place of a location's map, the objects of a scene and the finds a game lists), an input
script built click by click, and the story's clicks through its find-game locations."""
import os
import xml.etree.ElementTree as ET

from datafiles import resolve_in

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "sample-data")
MENU = "Data/Gui/Authorize/AuthorizeInterface.xml"
HIDING = "Data/Gui/Hiding/main.xml"
BASE = "Data/Gui/Base/MainIntarface.xml"


def resolve(path):
    """The data file a path names, found without regard to letter case, as the game finds it."""
    return resolve_in(DATA, path)


def layout_box(path, name, parent=None, ox=0, oy=0, inside=False):
    """The screen box (x, y, width, height) of the first control of that name in a layout or its child layouts
    (inside the named parent's child layout when one is named); None when there is none."""
    root = ET.parse(resolve(path)).getroot()
    for c in root.iter("ctrl"):
        pos = c.find("pos")
        x = ox + (int(pos.get("x")) if pos is not None else 0)
        y = oy + (int(pos.get("y")) if pos is not None else 0)
        own = c.findtext("name", "")
        if own == name and (parent is None or inside):
            return x, y, int(c.findtext("width", "0")), int(c.findtext("height", "0"))
        ext = c.findtext("ext_path")
        if ext and os.path.exists(resolve(ext)):
            found = layout_box(ext, name, parent, x, y, inside or own == parent)
            if found:
                return found
    return None


def layout_centre(path, name, parent=None):
    """The centre of the control layout_box finds; None when there is none."""
    box = layout_box(path, name, parent)
    return (box[0] + box[2] // 2, box[1] + box[3] // 2) if box else None


def find_point(path, element):
    """The members "x" and "y" of the first element of that name below a data file's root."""
    e = ET.parse(resolve(path)).getroot().find(".//" + element)
    return int(e.findtext("x")), int(e.findtext("y"))


def level_end_continue(bonus_shown=False):
    """The centre of the level end's Continue: the dialog puts its corner where Game_Param.xml says."""
    dialog = layout_box(HIDING, "exit_splash")
    button = layout_box(HIDING, "button_ok", "exit_splash")
    corner = find_point("Data/Game_Param.xml", "default_continue_pos" if bonus_shown else "bonus_continue_pos")
    return dialog[0] + corner[0] + button[2] // 2, dialog[1] + corner[1] + button[3] // 2


def promt_control(promts, name):
    """The centre of a control of the promt dialog once it has moved to the first promt's place."""
    dialog = layout_box(HIDING, "promt_dialog")
    at = find_point(promts, "position")
    centre = layout_centre(HIDING, name, "promt_dialog")
    return centre[0] + at[0] - dialog[0], centre[1] + at[1] - dialog[1]


def place(location, n):
    """The centre of place n of a location's map."""
    root = ET.parse(os.path.join(DATA, "Data/Maps/%s/Global_Map.xml" % location)).getroot()
    for s in root.iter("sub"):
        if int(s.findtext("n")) == n:
            return (int(s.find("position").findtext("x")) + int(s.find("rect").findtext("right")) // 2,
                    int(s.find("position").findtext("y")) + int(s.find("rect").findtext("bottom")) // 2)
    return None


def places(location):
    """The numbers of a location's map places, in their order."""
    root = ET.parse(os.path.join(DATA, "Data/Maps/%s/Global_Map.xml" % location)).getroot()
    return [int(s.findtext("n")) for s in root.iter("sub")]


def listed(location, n):
    """The finds the game of sub-location n lists."""
    root = ET.parse(os.path.join(DATA, "Data/Maps/%s/main.xml" % location)).getroot()
    for s in root.iter("SubLocation"):
        if int(s.findtext("n")) == n:
            for a in s.iter("action"):
                if a.text and a.text.startswith("finds:"):
                    return [p.split("#")[0] for p in a.text[6:].split("|")]
    return []


def objects(location, n):
    """The objects of scene n of a location: name and position."""
    root = ET.parse(os.path.join(DATA, "Data/Maps/%s/scene%d.xml" % (location, n))).getroot()
    return [(o.findtext("name"), int(o.find("position").findtext("x")), int(o.find("position").findtext("y")))
            for o in root.iter("object")]


def story_levels():
    """The story's locations in order."""
    return [l.findtext("name") for l in ET.parse(os.path.join(DATA, "Data/Scripts/Game/Maps.xml")).getroot().iter("Level")]


def find_games_only(location):
    root = ET.parse(os.path.join(DATA, "Data/Maps", location, "main.xml")).getroot()
    return all(g.findtext("game_type", "0").strip() == "0" for g in root.iter("Game"))


def block_time(location):
    """The time budget of a location's first player block."""
    root = ET.parse(os.path.join(DATA, "Data/Maps", location, "main.xml")).getroot()
    block = root.find("Players_Desc_Blocks/block")
    return int(block.findtext("game_time", "0")) if block is not None else 0


class Script:
    """An input script built click by click; `frame` is where the next event goes."""

    def __init__(self):
        self.lines = []
        self.frame = 0

    def at(self, frame):
        self.frame = frame
        return self

    def wait(self, frames):
        self.frame += frames
        return self

    def click(self, p):
        if p is None:
            raise ValueError("a place the data does not give")
        self.lines += ["%d move %d %d" % (self.frame, p[0], p[1]), "%d press left" % (self.frame + 2),
                       "%d release left" % (self.frame + 4)]
        self.frame += 12
        return self

    def key(self, name):
        self.lines += ["%d keydown %s" % (self.frame, name), "%d keyup %s" % (self.frame + 2, name)]
        self.frame += 4
        return self

    def text(self):
        return "\n".join(sorted(self.lines, key=lambda line: int(line.split(" ", 1)[0]))) + "\n"


def story_find_games(s):
    """From the map of the story's first location on (a new player who took the time limit), every find-game
    location played to its end: each place's listed objects clicked where its scene file puts them, the garden's
    guide and its award answered. Returns the first location of another kind of game (None when there is none),
    whose map is then open."""
    levels = story_levels()
    first_other = next((i for i, l in enumerate(levels) if not find_games_only(l)), len(levels))
    for index, location in enumerate(levels[:first_other]):
        for sub in (0, 1):
            s.click(place(location, sub))
            s.wait(100)
            if index == 0 and sub == 0:
                for _ in range(3):
                    s.wait(30)
                    s.click((512, 600))
                s.wait(100)
            s.click(layout_centre(HIDING, "button_ok", "help_dialog"))
            s.wait(40)
            found = 0
            for name, x, y in objects(location, sub):
                if name in listed(location, sub):
                    s.click((x, y))
                    s.wait(8)
                    found += 1
                    if index == 0 and sub == 0 and found == 5:
                        s.wait(40)
                        s.click(promt_control("Data/Maps/%s/Promts.xml" % location, "button_ok"))
                        s.wait(20)
            if index == 0 and sub == 0:
                s.wait(60)
                s.click(layout_centre(HIDING, "button_ok", "find_global_obj_dialog1"))
                s.wait(330)
            else:
                s.wait(400)
            s.click(level_end_continue())
            s.wait(120)
        s.click(layout_centre(HIDING, "button_ok", "end_location_dialog"))
        s.wait(400)
    return levels[first_other] if first_other < len(levels) else None
