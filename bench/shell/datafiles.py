"""Helpers of the shell benchmarks for reading the sample game's data files as the game finds them."""
import os


def resolve_in(data, path):
    """The file below the data folder that a path names, found without regard to letter case, as the game
    finds it."""
    at = data
    for part in path.replace("\\", "/").split("/"):
        if not part:
            continue
        nxt = os.path.join(at, part)
        if not os.path.exists(nxt) and os.path.isdir(at):
            nxt = next((os.path.join(at, e) for e in os.listdir(at) if e.lower() == part.lower()), nxt)
        at = nxt
    return at
