#!/usr/bin/env python3
"""The seeded player's check that found objects stay found, on traces as the game writes them (a game's list
is traced just before its start, in the same frame)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "shell"))
from player import check_finds  # noqa: E402

SPECIAL, CELLAR = "Data/Maps/museum/special.xml", "Data/Maps/museum/cellar.xml"


def trace(text):
    return [line.split(" ", 2) for line in text.strip().splitlines()]


class FoundStaysFound(unittest.TestCase):
    # (case, found before, the phase's trace, the scenes a finding names)
    CASES = [
        ("a door leads into another game: the row left in the first is not found",
         {}, f"""
10 find-list urn,chest
10 game-started 0 {SPECIAL}
20 object-found urn 100
20 find-list chest
30 entrance-used 8
40 find-list crown,helmet
40 game-started 0 {CELLAR}
50 object-found crown 100
50 find-list helmet
60 object-found helmet 200
70 game-finished {CELLAR} won
80 find-list chest
80 game-started 0 {SPECIAL}
90 object-found key 100
90 find-list chest
""", []),
        ("a found row listed again when its game starts again",
         {}, f"""
10 find-list urn,chest
10 game-started 0 {SPECIAL}
20 object-found urn 100
20 find-list chest
30 find-list urn,chest
30 game-started 0 {SPECIAL}
""", [SPECIAL]),
        ("the phase before found the row: listed again at the phase's first start",
         {SPECIAL: {"urn"}}, f"""
10 find-list urn,chest
10 game-started 0 {SPECIAL}
""", [SPECIAL]),
        ("a finished game lists everything again",
         {SPECIAL: {"urn"}}, f"""
10 find-list chest
10 game-started 0 {SPECIAL}
20 object-found chest 100
30 game-finished {SPECIAL} won
40 find-list urn,chest
40 game-started 0 {SPECIAL}
""", []),
    ]

    def test_rows_found_are_not_listed_again_until_the_game_is_finished(self):
        for case, before, text, named in self.CASES:
            with self.subTest(case):
                found = {k: set(v) for k, v in before.items()}
                findings = check_finds(trace(text), found)
                self.assertEqual([s for s in (SPECIAL, CELLAR) if any(s in f for f in findings)], named, findings)


if __name__ == "__main__":
    unittest.main()
