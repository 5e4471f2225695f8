#!/usr/bin/env python3
"""The installed game: installed into a temporary prefix, it plays from any folder without a variable, keeps to
the usual command line, and its desktop files pass the desktop validators; the Debian package holds the same files
and depends on the packages of what the program links.

    installed_game.py --build BUILD --version VERSION [unittest arguments, e.g. InstalledGame]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

PROGRAM = "hidden-adventure"
APP_ID = "org.hiddenadventure.HiddenAdventure"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
BUILD = None
VERSION = None

# What an installed game is made of, below its prefix ({module_dir}: the build's folder of the module).
INSTALLED_LAYOUT = sorted(
    [
        f"bin/{PROGRAM}",
        "{module_dir}/VFS.so",
        f"share/{PROGRAM}/Packs/pack.dat",
        f"share/{PROGRAM}/branding/01_studio.png",
        f"share/{PROGRAM}/branding/02_engine.png",
        f"share/applications/{APP_ID}.desktop",
        f"share/metainfo/{APP_ID}.metainfo.xml",
        f"share/man/man6/{PROGRAM}.6.gz",
    ]
    + [f"share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIZES]
)
INSTALLED_FILES = None


def files_below(root):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def clean_environment(**more):
    """The environment of a player's run: none of the harness's variables but those given."""
    env = {k: v for k, v in os.environ.items() if not k.startswith("GAME_")}
    env.update(more)
    return env


def run(args, cwd, env, timeout=120):
    return subprocess.run(args, cwd=cwd, env=env, capture_output=True, text=True, timeout=timeout)


class Installed:
    """A prefix with the game installed, in a temporary folder of its own."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="installed_game_")
        self.prefix = os.path.join(self.root, "prefix")
        done = subprocess.run(["cmake", "--install", BUILD, "--prefix", self.prefix], capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError("cmake --install failed:\n" + done.stdout + done.stderr)
        self.program = os.path.join(self.prefix, "bin", PROGRAM)

    def folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path, exist_ok=True)
        return path

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def play_headless(case, program, root, frames=400, **env):
    """Runs the program headless from an empty folder of its own; the trace lines and the run."""
    elsewhere = os.path.join(root, "elsewhere")
    os.makedirs(elsewhere, exist_ok=True)
    trace = os.path.join(root, "trace.txt")
    done = run(
        [program],
        cwd=elsewhere,
        env=clean_environment(
            GAME_HEADLESS="1", GAME_FRAMES=str(frames), GAME_TRACE=trace, GAME_USER_DATA=os.path.join(root, "user"), **env
        ),
    )
    lines = []
    if os.path.exists(trace):
        with open(trace) as f:
            lines = f.read().splitlines()
    return lines, done


def frame_of(lines, event):
    for line in lines:
        frame, _, rest = line.partition(" ")
        if rest == event:
            return int(frame)
    return -1


class InstalledGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.installed = Installed()

    @classmethod
    def tearDownClass(cls):
        cls.installed.remove()

    def test_the_prefix_holds_the_program_its_module_the_packed_game_and_the_desktop_files(self):
        self.assertEqual(files_below(self.installed.prefix), INSTALLED_FILES)
        self.assertTrue(os.access(self.installed.program, os.X_OK))
        with zipfile.ZipFile(os.path.join(self.installed.prefix, "share", PROGRAM, "Packs", "pack.dat")) as pack:
            names = pack.namelist()
        self.assertIn("Data/Game_Param.xml", names)
        self.assertIn("Data/main.res", names)
        self.assertEqual([n for n in names if not n.startswith("Data/")], [], "only the game's data is packed")

    def test_the_installed_game_plays_from_another_folder_without_a_variable(self):
        lines, done = play_headless(self, self.installed.program, self.installed.folder("play"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(frame_of(lines, "scene-created 3"), 0, lines)
        menu = frame_of(lines, "scene-created 1")
        self.assertGreater(menu, 300, "the splash showed both pictures beside the pack before the menu")
        self.assertEqual(frame_of(lines, "scene-released 1"), 400, "the menu ran to the last frame")
        self.assertFalse([l for l in lines if "scene-failed" in l], lines)
        named = [l for l in done.stderr.splitlines() if "Data/" in l or "data/" in l]
        self.assertEqual(named, [], "no data file of the pack was missed")
        self.assertEqual(files_below(self.installed.prefix), INSTALLED_FILES, "the run wrote nothing into the prefix")

    def test_the_variable_still_chooses_the_data_folder(self):
        root = self.installed.folder("variable")
        empty = self.installed.folder("variable/no_game")
        lines, done = play_headless(self, self.installed.program, root, frames=10, GAME_DATA=empty)
        self.assertEqual(done.returncode, 1)
        self.assertIn(empty, done.stderr)
        self.assertEqual(lines, [])

    def test_help_version_and_a_bad_option(self):
        cwd = self.installed.folder("options")
        trace = os.path.join(cwd, "trace.txt")
        env = clean_environment(GAME_HEADLESS="1", GAME_FRAMES="10", GAME_TRACE=trace)

        helped = run([self.installed.program, "--help"], cwd, env)
        self.assertEqual(helped.returncode, 0)
        self.assertTrue(helped.stdout.startswith(f"Usage: {PROGRAM} "), helped.stdout)
        for word in ("--data DIR", "--windowed", "--fullscreen", "--version", "GAME_DATA", "GAME_HEADLESS"):
            self.assertIn(word, helped.stdout)

        version = run([self.installed.program, "--version"], cwd, env)
        self.assertEqual(version.returncode, 0)
        self.assertEqual(version.stdout, f"{PROGRAM} {VERSION}\n")

        for bad in (["--frobnicate"], ["-q"], ["--data"], ["play"]):
            refused = run([self.installed.program] + bad, cwd, env)
            self.assertEqual(refused.returncode, 2, bad)
            self.assertIn("Usage:", refused.stderr, bad)
            self.assertEqual(refused.stdout, "", bad)
        self.assertFalse(os.path.exists(trace), "no game started")

    def test_a_folder_without_the_games_data_is_refused_by_name(self):
        empty = self.installed.folder("empty")
        refused = run([self.installed.program, "--data", empty], empty, clean_environment(GAME_HEADLESS="1"))
        self.assertEqual(refused.returncode, 1)
        self.assertIn(empty, refused.stderr)

    def test_the_desktop_files_pass_the_validators_and_name_what_is_installed(self):
        share = os.path.join(self.installed.prefix, "share")
        desktop = os.path.join(share, "applications", f"{APP_ID}.desktop")
        checked = run(["desktop-file-validate", desktop], self.installed.root, None)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout + checked.stderr, "", "no hint either")
        metainfo = os.path.join(share, "metainfo", f"{APP_ID}.metainfo.xml")
        checked = run(["appstreamcli", "validate", "--no-net", metainfo], self.installed.root, None)
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

        with open(desktop) as f:
            entry = dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)
        self.assertEqual(entry["Exec"].split()[0], PROGRAM)
        self.assertTrue(os.path.exists(os.path.join(self.installed.prefix, "bin", entry["Exec"].split()[0])))
        for size in ICON_SIZES:
            icon = os.path.join(share, "icons", "hicolor", f"{size}x{size}", "apps", entry["Icon"] + ".png")
            self.assertTrue(os.path.exists(icon), icon)
            with open(icon, "rb") as f:
                head = f.read(24)
            self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")), (size, size))
        with open(metainfo) as f:
            metainfo_text = f.read()
        self.assertIn(f"<launchable type=\"desktop-id\">{APP_ID}.desktop</launchable>", metainfo_text)
        self.assertIn(f"<release version=\"{VERSION}\"", metainfo_text)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="game_package_")
        done = subprocess.run(
            ["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.root],
            capture_output=True,
            text=True,
        )
        if done.returncode != 0:
            raise RuntimeError("cpack failed:\n" + done.stdout + done.stderr)
        debs = [f for f in os.listdir(cls.root) if f.endswith(".deb")]
        if len(debs) != 1:
            raise RuntimeError(f"cpack made {debs}")
        cls.deb = os.path.join(cls.root, debs[0])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], capture_output=True, text=True).stdout.strip()

    def test_the_package_holds_the_installed_files_under_usr(self):
        listing = subprocess.run(["dpkg-deb", "-c", self.deb], capture_output=True, text=True, check=True).stdout
        files = sorted(line.split()[-1][len("./usr/"):] for line in listing.splitlines() if not line.startswith("d"))
        self.assertEqual(files, INSTALLED_FILES)
        self.assertEqual(self.field("Package"), PROGRAM)
        self.assertEqual(self.field("Version"), VERSION)
        self.assertEqual(self.field("Section"), "games")

    def test_the_package_depends_on_the_runtime_packages_of_what_the_program_links(self):
        depends = [d.strip().split(" ")[0] for d in self.field("Depends").split(",")]
        for package in ("libc6", "libstdc++6", "libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libtinyxml2.6.2v5",
                        "libphysfs1", "libgl1", "libegl1"):
            self.assertIn(package, depends)
        for development in [d for d in depends if d.endswith("-dev")]:
            self.fail(f"a build package among the dependencies: {development}")

    def test_the_unpacked_package_plays_from_its_own_prefix(self):
        unpacked = os.path.join(self.root, "unpacked")
        subprocess.run(["dpkg-deb", "-x", self.deb, unpacked], check=True)
        program = os.path.join(unpacked, "usr", "bin", PROGRAM)
        stripped = subprocess.run(["file", "-b", program], capture_output=True, text=True).stdout
        if stripped:
            self.assertIn("stripped", stripped)
            self.assertNotIn("not stripped", stripped)
        lines, done = play_headless(self, program, os.path.join(self.root, "play"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertGreater(frame_of(lines, "scene-created 1"), 300, lines)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--module-dir", required=True)
    known, rest = parser.parse_known_args()
    BUILD = os.path.abspath(known.build)
    VERSION = known.version
    INSTALLED_FILES = sorted(f.format(module_dir=known.module_dir) for f in INSTALLED_LAYOUT)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
