#!/usr/bin/env python3
"""Checks that the include graph of engine/, game/ and app/ runs one way.

Every quoted include is resolved as the compiler does here: beside the including file, then from
the checkout's root, then from game/. Each folder that holds a source is a node; a file's
includes are arrows from its folder to the folders of the files it names. Two rules:

- engine/ includes nothing of game/ or app/ (the engine knows nothing of the game);
- no circle of folders spans two units, a unit being a top-level folder of game/ or engine/
  (game/maps and its subfolders are one unit) or app/. A circle inside one unit may stay.

Each break is printed with the include lines that make it, and the exit code is 1.
Usage: check_includes.py [ROOT]   (ROOT defaults to the checkout holding this script)
"""
import os
import re
import sys
from collections import defaultdict

TREES = ("engine", "game", "app")
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def unit_of(folder):
    """The unit a folder (relative to the root) belongs to: game/maps for game/maps/npcs."""
    parts = folder.split("/")
    if parts[0] == "game":
        return "/".join(parts[:2])
    return parts[0]


def source_files(root):
    for tree in TREES:
        top = os.path.join(root, tree)
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def resolve(root, including, written):
    """The path (relative to root) an include names, or None for one outside the three trees."""
    for base in (os.path.dirname(including), "", "game"):
        candidate = os.path.normpath(os.path.join(base, written)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate if candidate.split("/")[0] in TREES else None
    return None


def read_arrows(root):
    """[(file, line number, included file)] for every include between two files of the trees."""
    arrows = []
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if m:
                    target = resolve(root, path, m.group(1))
                    if target and target != path:
                        arrows.append((path, number, target))
    return arrows


def strong_components(nodes, edges):
    """Tarjan's algorithm, iterative: the components with more than one node."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def check(root):
    """The breaks found under root, as lines of text (empty when the graph runs one way)."""
    arrows = read_arrows(root)
    problems = []
    for path, number, target in arrows:
        if path.startswith("engine/") and not target.startswith("engine/"):
            problems.append(f"engine includes the game: {path}:{number} -> {target}")
    folder = lambda p: os.path.dirname(p)
    nodes, edges = set(), defaultdict(set)
    for path, _, target in arrows:
        a, b = folder(path), folder(target)
        nodes.update((a, b))
        if a != b:
            edges[a].add(b)
    for component in strong_components(nodes, edges):
        units = sorted({unit_of(f) for f in component})
        if len(units) < 2:
            continue
        members = set(component)
        problems.append(f"include circle across {', '.join(units)}: folders {', '.join(component)}")
        for path, number, target in arrows:
            a, b = folder(path), folder(target)
            if a in members and b in members and unit_of(a) != unit_of(b):
                problems.append(f"  {path}:{number} -> {target}")
    return problems


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    root = os.path.abspath(root)
    problems = check(root)
    for line in problems:
        print(line)
    if problems:
        print(f"check_includes: the include graph under {root} does not run one way", file=sys.stderr)
        return 1
    print("check_includes: engine/, game/ and app/ include one way")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
