"""The seeded player's play of the cell-field mini-games that it cannot win by random clicks: the word search,
the letter rows, the jigsaw, find pairs, memory and the safe. Each game is read from the data the game reads
(its description, the scene, the location's sprites) and from what the game traces at its start (the letter rows
as they lie, the jigsaw's loose pieces, the safe's dials) or, for memory, from the cards the player turned. A
solver keeps the game as the player knows it, writes moves that mostly bring it nearer its end, now and then a
careless one (a wrong word, a swap or a pair that does not help, a piece dropped anywhere), and says when it
believes the game is over.

    solver = solver_for(data, location, game, ahead, look)
    solver.move(script, rng)      # one move; solver.done once the last one is written

`ahead` is the trace of the run played ahead from the game's start; `look(script)` plays the script so far
ahead and answers its trace lines after the script's present frame (None when no run ahead is left).
"""
import glob
import math
import os
import re
import xml.etree.ElementTree as ET

from datafiles import resolve_in

SPRITE = re.compile(r"Sprite\s+(\w+)\s*\{([^}]*)\}")
NUMBERS = re.compile(r"-?\d+(?:\.\d+)?")


def sprites(data, location):
    """name -> (width, height, hotspot x, hotspot y) of the sprites of a location's resource scripts."""
    out = {}
    folder = resolve_in(data.folder, f"Data/Maps/{location}")
    for path in sorted(glob.glob(os.path.join(folder, "**", "*.res"), recursive=True)):
        for name, body in SPRITE.findall(open(path, errors="replace").read()):
            rect = re.search(r"rect\s*=\s*([-\d.,\s]+)", body)
            hot = re.search(r"hotspot\s*=\s*([-\d.,\s]+)", body)
            r = [float(v) for v in NUMBERS.findall(rect.group(1))] if rect else []
            h = [float(v) for v in NUMBERS.findall(hot.group(1))] if hot else []
            if len(r) >= 4:
                out[name] = (r[2], r[3], h[0] if len(h) >= 2 else 0.0, h[1] if len(h) >= 2 else 0.0)
    return out


def object_descriptions(data, location):
    """name -> the object's description element, from the location's list of objects."""
    root = data.xml(f"Data/Maps/{location}/Objects.xml")
    out = {}
    for entry in root.iter("Object") if root is not None else []:
        desc = data.xml(entry.text or "")
        if desc is not None and desc.findtext("name"):
            out[desc.findtext("name")] = desc
    return out


def num(element, path, default=0.0):
    try:
        return float(element.findtext(path))
    except (TypeError, ValueError, AttributeError):
        return default


def after_start(ahead, event):
    return [t[2] if len(t) > 2 else "" for t in ahead if len(t) > 1 and t[1] == event]


class Solver:
    done = False
    careless = 0.12  # the share of moves that do not bring the game nearer its end

    def __init__(self, data, location, game, ahead, look):
        self.data, self.location, self.game, self.ahead, self.look = data, location, game, ahead, look
        self.path = game["path"]

    def move(self, s, rng):
        raise NotImplementedError


class WordSearch(Solver):
    """The listed words, one after the other (only the words on the list count): a click on the first letter,
    one on the last; careless, two cells that spell no listed word."""

    def __init__(self, *args):
        super().__init__(*args)
        root = self.data.xml(self.path)
        field = root.find(".//field_data") if root is not None else None
        self.letters = (root.findtext("words", "") if root is not None else "").strip()
        w, h, n = num(field, "width"), num(field, "height"), num(field, "segments")
        self.side = int(math.sqrt(w * h / n)) if field is not None and n > 0 and w * h > 0 else 0
        self.cols = int(w // self.side) if self.side else 0
        self.rows = int(h // self.side) if self.side else 0
        self.x0, self.y0 = num(field, "position/x"), num(field, "position/y")
        self.todo = [p for p in (self.place(word) for word in self.game["finds"]) if p]
        self.done = not self.todo

    def at(self, c, r):
        k = r * self.cols + c
        return self.letters[k].lower() if 0 <= c < self.cols and 0 <= r < self.rows and k < len(self.letters) else ""

    def place(self, word):
        """The first and last cell of the word on the board, or None."""
        word = word.lower()
        for r in range(self.rows):
            for c in range(self.cols):
                for dc, dr in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (-1, -1), (1, -1), (-1, 1)):
                    if all(self.at(c + dc * k, r + dr * k) == ch for k, ch in enumerate(word)):
                        return (c, r), (c + dc * (len(word) - 1), r + dr * (len(word) - 1))
        return None

    def centre(self, cell):
        return (int(self.x0 + cell[0] * self.side + self.side // 2), int(self.y0 + cell[1] * self.side + self.side // 2))

    def move(self, s, rng):
        if rng.random() < self.careless:
            a = (rng.randrange(self.cols), rng.randrange(self.rows))
            b = (rng.randrange(self.cols), rng.randrange(self.rows))
            s.click(self.centre(a)).wait(rng.randint(4, 12)).click(self.centre(b)).wait(20)
            return
        first, last = self.todo.pop(0)
        s.click(self.centre(first)).wait(rng.randint(6, 14)).click(self.centre(last)).wait(30)
        self.done = not self.todo


class LetterRows(Solver):
    """Each row's letters swapped into its word, a swap a move (a click on one tile, then one on another of the
    row); a solved row fades and the rows below move up. Careless: a swap that does not help, or a tile clicked
    twice."""

    def __init__(self, *args):
        super().__init__(*args)
        root = self.data.xml(self.path)
        self.x0, self.y0 = num(root, "position/x"), num(root, "position/y")
        self.width = num(root, "width")
        words = [a.text.lower() for a in root.iter("action") if a.text] if root is not None else []
        self.tile = self.tile_size(root)
        self.rows = []  # [letters, word] as they lie, top row first
        for line in after_start(self.ahead, "letter-row"):
            _, _, letters = line.partition(" ")
            letters = letters.strip().lower()
            word = next((w for w in words if sorted(w) == sorted(letters)), None)
            if word is None:
                continue
            words.remove(word)
            self.rows.append([list(letters), word])
        self.rows = [r for r in self.rows if "".join(r[0]) != r[1]]
        self.done = not self.rows or not self.tile

    def tile_size(self, root):
        letters = self.data.xml(root.findtext("Letters", "")) if root is not None else None
        entry = next((a.text for a in letters.iter("action") if a.text), "") if letters is not None else ""
        parts = entry.split("|")
        if len(parts) < 4:
            return None
        box = sprites(self.data, self.location).get(parts[3].strip())
        return (box[0], box[1]) if box else None

    def centre(self, row, col):
        n = len(self.rows[row][0])
        tw, th = self.tile
        return (int(self.x0 + (self.width - n * tw) / 2 + tw * col + tw / 2), int(self.y0 + th * row + th / 2))

    def swap(self, s, rng, row, a, b):
        s.click(self.centre(row, a)).wait(rng.randint(6, 14)).click(self.centre(row, b)).wait(24)
        letters, word = self.rows[row]
        letters[a], letters[b] = letters[b], letters[a]
        if "".join(letters) == word:
            # The row fades, then leaves; the rows under it move up.
            s.wait(80)
            del self.rows[row]
            self.done = not self.rows

    def move(self, s, rng):
        row = 0  # the top row first; only the first rows are shown
        letters, word = self.rows[row]
        roll = rng.random()
        if roll < self.careless / 2:
            c = rng.randrange(len(letters))
            s.click(self.centre(row, c)).wait(rng.randint(6, 14)).click(self.centre(row, c)).wait(16)
            return
        if roll < self.careless and len(letters) > 2:
            a, b = rng.sample(range(len(letters)), 2)
            self.swap(s, rng, row, a, b)
            return
        i = next(k for k in range(len(letters)) if letters[k] != word[k])
        j = next((k for k in range(i + 1, len(letters)) if letters[k] == word[i] and letters[k] != word[k]),
                 next(k for k in range(i + 1, len(letters)) if letters[k] == word[i]))
        self.swap(s, rng, row, i, j)


class Jigsaw(Solver):
    """The loose pieces as the game dealt them, the topmost first (it is the one a press on its centre takes):
    turned upright by the wheel over it, then dragged home. Careless: an extra turn, or the piece dropped
    somewhere else."""
    SNAP = 20.0
    UPRIGHT = 4

    def __init__(self, *args):
        super().__init__(*args)
        traced = after_start(self.ahead, "jigsaw-pieces")
        self.pieces = []  # [x, y, turns, home x, home y] in drawing order
        for part in (traced[-1].split(" / ") if traced and traced[-1].strip() else []):
            v = part.split()
            try:
                self.pieces.append([float(v[0]), float(v[1]), int(v[2]), float(v[3]), float(v[4])])
            except (IndexError, ValueError):
                continue
        root = self.data.xml(self.path)
        self.areas = [(int(num(r, "left")), int(num(r, "top")), int(num(r, "right")), int(num(r, "bottom")))
                      for r in root.iter("rect")] if root is not None else []
        self.done = not self.pieces

    def turn(self, s, piece, notches):
        at = (int(round(piece[0])), int(round(piece[1])))
        s.wheel(at, notches)
        t = piece[2] - notches
        piece[2] = 1 if t > self.UPRIGHT else self.UPRIGHT if t < 1 else t

    def drop(self, s, piece, to):
        at = (int(round(piece[0])), int(round(piece[1])))
        s.drag(at, to, steps=8).wait(12)
        piece[0], piece[1] = piece[0] + to[0] - at[0], piece[1] + to[1] - at[1]
        if piece[2] == self.UPRIGHT and math.hypot(piece[0] - piece[3], piece[1] - piece[4]) < self.SNAP:
            self.pieces.remove(piece)
            self.done = not self.pieces

    def move(self, s, rng):
        piece = self.pieces[-1]
        roll = rng.random()
        if roll < self.careless / 2:
            self.turn(s, piece, rng.choice([-1, 1]))
        elif roll < self.careless and self.areas:
            left, top, right, bottom = rng.choice(self.areas)
            self.drop(s, piece, (rng.randint(left, right), rng.randint(top, bottom)))
        else:
            if piece[2] != self.UPRIGHT:
                self.turn(s, piece, piece[2] - self.UPRIGHT)
            self.drop(s, piece, (int(round(piece[3])), int(round(piece[4]))))


class FindPairs(Solver):
    """The scene's objects of one number clicked one after the other (decorations never count). Careless: two
    objects of different numbers, or a click on nothing."""

    def __init__(self, *args):
        super().__init__(*args)
        descs = object_descriptions(self.data, self.location)
        boxes = sprites(self.data, self.location)
        root = self.data.xml(self.path)
        by_number = {}
        for o in root.iter("object") if root is not None else []:
            name = o.findtext("name", "")
            desc = descs.get(name)
            if desc is not None and desc.findtext("decor", "0").strip() == "1":
                continue
            box = boxes.get(desc.findtext("sprite", "") if desc is not None else "", (0, 0, 0, 0))
            at = (int(num(o, "position/x") + box[0] / 2 - box[2]), int(num(o, "position/y") + box[1] / 2 - box[3]))
            by_number.setdefault(o.findtext("hide_mutex_secret", "0").strip(), []).append(at)
        self.pairs = [v[k:k + 2] for v in by_number.values() for k in range(0, len(v) - 1, 2)]
        self.done = not self.pairs

    def move(self, s, rng):
        roll = rng.random()
        if roll < self.careless / 3:
            s.click((rng.randrange(40, 980), rng.randrange(90, 700))).wait(12)
            return
        if roll < self.careless and len(self.pairs) > 1:
            a, b = rng.sample(self.pairs, 2)
            s.click(a[0]).wait(rng.randint(6, 14)).click(b[1]).wait(20)
            return
        a, b = self.pairs.pop(0)
        s.click(a).wait(rng.randint(6, 14)).click(b).wait(40)
        self.done = not self.pairs


class Memory(Solver):
    """First every card turned once, a place after the other; what they showed is read from the run played
    ahead (the game traces each card turned up), then the pairs taken. The game compares each card turned with
    the one turned before it: the model plays each click as the game does. Careless: a card whose partner is not
    the one open."""

    def __init__(self, *args):
        super().__init__(*args)
        root = self.data.xml(self.path)
        self.cols, self.rows = int(num(root, "width")), int(num(root, "height"))
        self.sw, self.sh = num(root, "width_segment"), num(root, "height_segment")
        self.x0, self.y0 = num(root, ".//field_data/position/x"), num(root, ".//field_data/position/y")
        count = sum(2 * max(0, int(num(p, "cnt"))) for p in root.iter("object_pair")) if root is not None else 0
        names = [p.findtext("name", "") for p in root.iter("object_pair")] if root is not None else []
        self.descs, boxes = object_descriptions(self.data, self.location), sprites(self.data, self.location)
        desc = self.descs.get(names[0]) if names else None
        box = boxes.get(desc.findtext("sprite", "") if desc is not None else "", (self.sw, self.sh, 0, 0))
        self.card = (box[0] / 2 - box[2], box[1] / 2 - box[3])
        self.places = count if 0 < count <= self.cols * self.rows else 0
        self.kinds = {}  # place -> card name, once turned
        self.gone, self.open = set(), None
        self.explored = False
        self.done = not self.places

    def centre(self, place):
        c, r = place % self.cols, place // self.cols
        return int(self.x0 + self.sw * c + self.card[0]), int(self.y0 + self.sh * r + self.card[1])

    def click(self, s, rng, place, wait=30):
        """A press on a card, and the game's answer to it as far as the player knows the cards."""
        s.click(self.centre(place)).wait(wait)
        if place in self.gone:
            return
        if place == self.open:
            return  # it turns back, and stays the one compared with
        self.turned(place)
        self.done = len(self.gone) >= self.places

    def turned(self, place):
        """The game's rule for a card turned up: it pairs with the one turned before it when their kinds agree."""
        kind, first = self.kinds.get(place), self.kinds.get(self.open)
        if self.open is not None and kind is not None and kind == first:
            self.gone |= {place, self.open}
            self.open = None
        else:
            self.open = place

    def explore(self, s, rng):
        start = s.frame
        order = [p for p in range(self.places) if p not in self.gone]
        for place in order:
            s.click(self.centre(place)).wait(rng.randint(20, 34))
        seen = self.look(s) if self.look else None
        self.explored = True
        if seen is None:
            return
        for t in seen:
            if len(t) > 2 and t[1] == "memory-card" and t[0].isdigit() and int(t[0]) >= start:
                place, _, name = t[2].partition(" ")
                if place.isdigit():
                    # Cards of one type pair, whatever their objects' names.
                    desc = self.descs.get(name.strip())
                    self.kinds[int(place)] = desc.findtext("type", name) if desc is not None else name.strip()
        # The exploration's clicks again, as the game answered them.
        self.open = None
        for place in order:
            self.turned(place)
        # Places that showed nothing hold no card.
        self.gone |= {p for p in range(self.places) if p not in self.kinds}
        self.done = len(self.gone) >= self.places

    def move(self, s, rng):
        if not self.explored:
            self.explore(s, rng)
            return
        left = [p for p in range(self.places) if p not in self.gone]
        partner = lambda p: next((q for q in left if q != p and self.kinds.get(q) == self.kinds.get(p)), None)
        if not self.kinds:
            self.click(s, rng, rng.choice(left))
            return
        if rng.random() < self.careless:
            wrong = [p for p in left if p != self.open and self.kinds.get(p) != self.kinds.get(self.open)]
            if wrong:
                self.click(s, rng, rng.choice(wrong))
                return
        if self.open is not None and self.open in left and partner(self.open) is not None:
            self.click(s, rng, partner(self.open), 40)
            return
        known = [p for p in left if p != self.open and partner(p) is not None]
        self.click(s, rng, known[0] if known else rng.choice(left), 20)


class Safe(Solver):
    """The dials clicked round to the numbers the note on the wall shows (the description's states), then the
    OPEN button. Careless: OPEN pressed too soon, or a dial clicked once too often."""

    def __init__(self, *args):
        super().__init__(*args)
        root = self.data.xml(self.path)
        boxes = sprites(self.data, self.location)
        self.dials = []  # [centre, states, wanted, state]
        for d in root.iter("Sprite") if root is not None else []:
            states = [a.text for a in d.iter("action")]
            box = boxes.get(states[0] if states else "", (0, 0, 0, 0))
            at = (int(num(d, "position/x") + box[0] / 2 - box[2]), int(num(d, "position/y") + box[1] / 2 - box[3]))
            self.dials.append([at, len(states), int(num(d, "need_state")), 0])
        # The dials as the game shows them at the start (a safe left and come back to keeps its dials).
        for text in after_start(self.ahead, "minigame-state")[:1]:
            try:
                values = [int(v.text) for v in ET.fromstring(text).iter() if v.text and v.text.strip().lstrip("-").isdigit()]
            except ET.ParseError:
                values = []
            for dial, v in zip(self.dials, values):
                dial[3] = v if 0 <= v < dial[1] else 0
        field = root.find(".//field_data/position") if root is not None else None
        button = self.data.control("Data/Gui/Hiding/main.xml", "template_btn")
        self.open_at = (int(num(field, "x") + (button[2] // 2 if button else 20)),
                        int(num(field, "y") + (button[3] // 2 if button else 10))) if field is not None else None
        self.done = not self.dials or self.open_at is None

    def move(self, s, rng):
        roll = rng.random()
        if roll < self.careless / 2:
            s.click(self.open_at).wait(40)
            return
        wrong = [d for d in self.dials if d[3] != d[2]]
        if roll < self.careless or not wrong:
            if wrong:
                dial = rng.choice(self.dials)
                s.click(dial[0]).wait(12)
                dial[3] = (dial[3] + 1) % dial[1]
                return
            s.click(self.open_at).wait(40)
            self.done = True
            return
        dial = wrong[0]
        s.click(dial[0]).wait(rng.randint(8, 16))
        dial[3] = (dial[3] + 1) % dial[1]


SOLVERS = {11: WordSearch, 12: LetterRows, 13: Jigsaw, 15: FindPairs, 16: Memory, 17: Safe}


def solver_for(data, location, game, ahead, look):
    """The solver of the game (a Data.games entry), or None for a kind it does not play or a game it cannot
    read (a deal it has not seen)."""
    kind = SOLVERS.get(game.get("kind")) if game and game.get("path") else None
    if kind is None:
        return None
    solver = kind(data, location, game, ahead, look)
    return None if solver.done else solver
