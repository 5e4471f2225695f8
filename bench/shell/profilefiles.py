"""The profile's files as the game writes them, read (and, for a start in a known state, written) by the shell
benchmarks: the settings files and "options.cfg" (check_profiles), the progress file (read_progress), the physics
level save (read_level_save)."""
import os
import struct

PROFILE = "Player"
WON_LEVEL = "physics_won:"  # the progress's mark of a physics level won


class Reader:
    """Little-endian fields of a profile file: 32-bit numbers, one-byte flags, texts counted by a number."""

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

    def raw(self):
        n = self.int()
        if n < 0 or self.at + n > len(self.data):
            raise ValueError(f"text of {n} at {self.at - 4}")
        self.at += n
        return self.data[self.at - n:self.at]

    def str(self):
        return self.raw().decode("utf-8", "replace")

    def each(self, element):
        n = self.int()
        if n < 0 or n > len(self.data):
            raise ValueError(f"count {n} at {self.at}")
        return [element() for _ in range(n)]

    def strings(self):
        return self.each(self.str)

    def left(self):
        return len(self.data) - self.at


def check_profiles(user):
    """Problems of the saved profiles: every settings file in its full layout, named after its folder, with
    volumes in range, no temporary file left beside it; "options.cfg" naming one of them. Returns (problems,
    profile count)."""
    problems = []
    folder = os.path.join(user, "Profiles")
    names = []
    if not os.path.isdir(folder):
        return ["no Profiles folder"], 0
    for entry in sorted(os.listdir(folder)):
        path = os.path.join(folder, entry)
        if os.path.islink(path) or not os.path.isdir(path):
            continue
        prf = os.path.join(path, entry + ".prf")
        if not os.path.isfile(prf):
            problems.append(f"{entry}: no settings file")
            continue
        r = Reader(open(prf, "rb").read())
        try:
            name = r.raw()
            r.raw()  # the rank
            if r.left() != 20:
                raise ValueError(f"{r.left()} bytes after the texts, not 20")
            music, sound, difficulty = r.int(), r.int(), r.int()
            if not (0 <= music <= 100 and 0 <= sound <= 100 and 0 <= difficulty <= 3):
                raise ValueError(f"values out of range: {music} {sound} {difficulty}")
            if name.decode("latin-1") != entry:
                raise ValueError(f"stored name {name!r} in folder {entry!r}")
        except ValueError as e:
            problems.append(f"{prf}: {e}")
            continue
        names.append(entry)
        for stray in os.listdir(path):
            if stray.startswith(".write-"):
                problems.append(f"{path}: temporary file {stray} left behind")
    try:
        current = Reader(open(os.path.join(folder, "options.cfg"), "rb").read()).raw()
        if names and current.decode("latin-1") not in names:
            problems.append(f"options.cfg names {current!r}, not one of {names}")
    except (OSError, ValueError) as e:
        problems.append(f"options.cfg: {e}")
    if not names:
        problems.append("no profile")
    return problems, len(names)


def progress_files(user):
    """Every profile's progress file."""
    folder = os.path.join(user, "Profiles")
    out = []
    for entry in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        path = os.path.join(folder, entry, entry + ".save")
        if os.path.isfile(path):
            out.append(path)
    return out


def read_progress_file(path):
    """A progress file's location, money, total score, done games and game results; raises ValueError when it
    does not read to its end."""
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
    r.strings()
    spare = r.strings()  # among them the physics levels won, by "physics_won:" and the level's name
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
        r.int(), r.int()
        done_flag, _ = r.bool(), r.bool()
        sub, game = r.int(), r.int()
        r.str(), r.str(), r.str(), r.str(), r.str(), r.bool(), r.bool()
        r.strings()
        r.each(lambda: (r.str(), r.int()))
        r.each(r.int)
        if done_flag and sub < 1000:
            finished.add(sub)
        return sub, game, game_score

    finished = set()
    results = r.each(result)
    if r.left():
        raise ValueError(f"{r.left()} bytes after the end")
    won = sorted(n[len(WON_LEVEL):] for n in spare if n.startswith(WON_LEVEL))
    # "finished": the sub-locations whose last game is done (the map shows them done).
    return {"location": location, "money": money, "score": score, "done": sorted(set(done)), "results": results,
            "won levels": won, "finished": sorted(finished)}


def read_level_save(path):
    """A level save's score and the level it holds (None without one); raises ValueError when it does not read to
    its end."""
    r = Reader(open(path, "rb").read())
    score = r.int()
    if not r.left():
        return {"score": score, "level": None}
    level = r.str()
    r.raw()
    if r.left():
        raise ValueError(f"{r.left()} bytes after the end")
    return {"score": score, "level": level}


def level_save_files(user):
    """Every profile's level save."""
    folder = os.path.join(user, "Profiles")
    return [os.path.join(folder, e, e + ".level") for e in sorted(os.listdir(folder)) if os.path.isfile(
        os.path.join(folder, e, e + ".level"))] if os.path.isdir(folder) else []


def read_progress(user, profile=PROFILE):
    """The profile's progress (read_progress_file), None without one."""
    path = os.path.join(user, "Profiles", profile, profile + ".save")
    return read_progress_file(path) if os.path.exists(path) else None


def _text(t):
    b = t.encode("utf-8")
    return struct.pack("<i", len(b)) + b


def write_arrival(user, location, time_left, free_play=False):
    """A progress that stands at the location's arrival, as the game writes it on arriving there; with free play,
    the story reached the location and unlocked free play."""
    out = _text("3.0") + _text(location) + struct.pack("<iii", 0, 0, 0) + bytes([1 if free_play else 0, 1])
    out += struct.pack("<i", 0)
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
