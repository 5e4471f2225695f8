#!/usr/bin/env python3
"""The seeded player's checks on traces as the game writes them: found objects stay found (a game's list is
traced just before its start, in the same frame), and a place's points drop only where the game deals anew."""
import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "shell"))
import player  # noqa: E402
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


class PlacePointsKept(unittest.TestCase):
    MOVES = "Data/Maps/workshop/moves.xml"
    # (case, the place's game and points after the phase, the phase's trace, a finding expected)
    CASES = [
        ("points dropped with nothing dealt anew", (1, 0), "10 game-started 14 {m}", True),
        ("a lost game played again by its Replay starts from 0",
         (1, 0), "10 game-started 14 {m}\n20 game-finished {m} lost\n30 game-started 14 {m}", False),
        ("a board dealt anew by its type button starts from 0",
         (1, 0), "10 match3-type classic\n10 game-started 14 {m}\n20 match3-type group", False),
        ("a type traced at the start is the saved one, no deal", (1, 0), "10 match3-type classic\n10 game-started 14 {m}",
         True),
        ("back at an earlier game, whatever was lost",
         (0, 1245), "10 game-started 14 {m}\n20 game-finished {m} lost", True),
    ]

    @staticmethod
    def progress(game, points):
        return {"location": "workshop", "money": 10, "score": 5000, "done": [], "won levels": [],
                "results": [(7, game, points), (1007, game, points)]}

    def test_a_places_points_drop_only_where_the_game_deals_it_anew(self):
        before = {"Player": self.progress(1, 1245)}
        with tempfile.TemporaryDirectory() as user:
            errors = os.path.join(user, "stderr.txt")
            open(errors, "w").close()
            for case, (game, points), text, expected in self.CASES:
                with self.subTest(case):
                    after = {"Player": self.progress(game, points)}
                    with mock.patch.object(player, "all_progress", return_value=(after, [])), \
                            mock.patch.object(player, "check_profiles", return_value=([], None)):
                        findings, _, _ = player.check_phase(0, False, [], errors, trace(text.format(m=self.MOVES)),
                                                            user, before, 2400, 60, ["workshop"])
                    self.assertEqual(any("places back" in f for f in findings), expected, findings)


if __name__ == "__main__":
    unittest.main()
