#!/usr/bin/env python3
"""The folder map is the library map, and no include runs from a lower library up.

Reads the libraries CMake wrote (name, folder, the libraries it links) and checks every game source:
- each library's sources lie in its own folder tree, and no folder holds two libraries;
- each quoted include names a header of the includer's own library or of one it links, directly or not.
Prints each violation with file and line; exits 1 on any.
"""
import os
import re
import sys

GAME_FOLDERS = ("platform", "app", "binding", "gui", "profile", "adventure", "minigames", "physics", "instruments")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_libraries(path):
    libraries = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("|")
            if len(parts) != 4:
                continue
            name, folder, links, sources = parts
            libraries[name] = {
                "folder": os.path.normpath(folder),
                "links": [l for l in links.split(";") if l],
                "sources": [s for s in sources.split(";") if s],
            }
    return libraries


def closure(libraries, name):
    seen, todo = set(), [name]
    while todo:
        current = todo.pop()
        for dep in libraries.get(current, {}).get("links", []):
            if dep in libraries and dep not in seen:
                seen.add(dep)
                todo.append(dep)
    return seen


def main():
    if len(sys.argv) != 3:
        print("usage: check_layers.py <libraries file> <source root>")
        return 2
    libraries = read_libraries(sys.argv[1])
    root = os.path.abspath(sys.argv[2])
    problems = []

    by_folder = {}
    for name, lib in libraries.items():
        if lib["folder"] in by_folder:
            problems.append(f"{lib['folder']}: holds two libraries, {by_folder[lib['folder']]} and {name}")
        by_folder[lib["folder"]] = name

    def owner(path):
        folder = os.path.dirname(os.path.normpath(path))
        while folder.startswith(root) and len(folder) >= len(root):
            if folder in by_folder:
                return by_folder[folder]
            folder = os.path.dirname(folder)
        return None

    for name, lib in libraries.items():
        for source in lib["sources"]:
            path = source if os.path.isabs(source) else os.path.join(lib["folder"], source)
            if owner(path) != name:
                problems.append(f"{os.path.relpath(path, root)}: a source of {name} in the folder of {owner(path)}")

    files, headers = [], {}
    for top in GAME_FOLDERS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for n in names:
                if n.endswith((".h", ".cpp")):
                    path = os.path.join(folder, n)
                    files.append(path)
                    if n.endswith(".h"):
                        headers.setdefault(n, []).append(path)
    for base, paths in headers.items():
        if len(paths) > 1:
            problems.append(f"{base}: one name for headers of two folders: " +
                            ", ".join(os.path.relpath(p, root) for p in paths))

    reach = {name: closure(libraries, name) | {name} for name in libraries}
    for path in sorted(files):
        includer = owner(path)
        if includer is None:
            problems.append(f"{os.path.relpath(path, root)}: in no library's folder")
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = os.path.normpath(os.path.join(os.path.dirname(path), m.group(1)))
                if not os.path.exists(target):
                    found = headers.get(os.path.basename(m.group(1)), [])
                    if not found:
                        continue  # a header of the system or a package
                    target = found[0]
                included = owner(target)
                if included is not None and included not in reach[includer]:
                    problems.append(f"{os.path.relpath(path, root)}:{number}: {includer} includes "
                                    f"{os.path.relpath(target, root)} of {included}, which it does not link")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} layering problem(s)")
        return 1
    print(f"{len(files)} files of {len(libraries)} libraries: every include runs down or sideways within a library")
    return 0


if __name__ == "__main__":
    sys.exit(main())
