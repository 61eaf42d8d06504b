#!/usr/bin/env python3
"""Authoring helper for the maps' decorations (content/maps/*.map, `deco` lines).

    author_decorations.py MAPSC CONTENT_DIR

It does two things, and running it again gives the same files:
  - moves every solid decoration (a building, tent, tree trunk or rock) that stands on a tile the
    avatar can walk on to the nearest free tile of wood, rock or wall, so nobody walks through it;
  - dresses the rooms, caves and arenas (desks, chairs, shelves, lockers, lamps, windows and the
    exit mat inside; rocks, stones, mushrooms, ponds and a rock arch over the way out in caves;
    stands, lamps, flower beds and a marked fighting square in arenas) and places the building
    pictures on the painted houses of their towns, whole jungle trees among the forest's trees and
    trunks with their crowns on the top layer, in a block at the end of each map source that this
    script owns.
The painted tiles come from `mapsc --grid`. The sources stay the truth: edit them by hand as you
like, and keep hand edits out of the generated block."""
import json
import os
import re
import subprocess
import sys
import zlib

SOLID = set("""arena cave1 darkbuilding darktent firehouse firehouse2 dec_house1 dec_house2 dec_house3 dec_house4
dec_house5 dec_house6 dec_icebuilding1 dec_sciencecenter dec_taillbuilding1 dec_taillbuilding2 dec_treebase1
dec_treejungle1 dec_treejungle1base dec_treejungle2 dec_treejungle3 dec_treejunglebottom2 dec_icetree1 dec_icetree2
dec_palm1 dec_palm2 dec_palm3 dec_treepurple1 dec_treered1 dec_largerock2 dec_rocklarge1 dec_longridge dec_rock1
dec_rock2 dec_rock3 dec_rock5 dec_rock6 dec_rock7 dec_rock8""".split())
# Tiles a solid decoration may stand on: wood, rock and walls, never a roof, a window or water.
NATURAL = {"tree", "pine", "rock", "hedge", "fence", "snowtree", "purpletree", "cliff", "cavewall", "crystal"}
BLOCK = "# ---- dressing: written by tools/mapsc/author_decorations.py; edit above this line ----"
# Picture sizes (width, height) of the decorations placed among tiles, from content/decorations.
SIZES = {}


def rnd(*key):
    """A fixed number in [0, 1) for a key, the same on every run."""
    return (zlib.crc32(repr(key).encode()) & 0xFFFFFF) / float(0x1000000)


def pick(options, *key):
    return options[int(rnd(*key) * len(options))]


class Map:
    def __init__(self, mapsc, path):
        self.path = path
        self.key = os.path.basename(path)[:-4]
        out = subprocess.run([mapsc, "--grid", path], capture_output=True, text=True, check=True).stdout.split("\n")
        self.w, self.h = map(int, out[0].split())
        self.tiles = [[c.rstrip("*") for c in row.split()] for row in out[1:1 + self.h]]
        self.walk = [[not c.endswith("*") for c in row.split()] for row in out[1:1 + self.h]]
        text = open(path).read()
        if BLOCK in text:
            text = text[:text.index(BLOCK)].rstrip("\n") + "\n"
        self.lines = text.split("\n")
        self.name = re.search(r'^map "(.*)"', text, re.M).group(1)
        # tiles kept free: the start, doorways and their arrivals, NPCs and their talk spots
        self.keep = set()
        m = re.search(r"^start (\d+) (\d+)", text, re.M)
        self.keep.add((int(m.group(1)), int(m.group(2))))
        for m in re.finditer(r"^door (\d+) (\d+) (\d+) (\d+)", text, re.M):
            x, y, w, h = map(int, m.groups())
            for i in range(x - 1, x + w + 1):
                for j in range(y - 1, y + h + 1):
                    self.keep.add((i, j))
        for m in re.finditer(r"at=(\d+),(\d+)", text):
            x, y = int(m.group(1)), int(m.group(2))
            self.keep |= {(x, y), (x, y + 1)}
        self.doors = [tuple(map(int, m.groups())) for m in re.finditer(r"^door (\d+) (\d+) (\d+) (\d+)", text, re.M)]
        self.added = []
        self.taken = set()  # tiles under a placed decoration's point

    def tile(self, x, y):
        return self.tiles[y][x] if 0 <= x < self.w and 0 <= y < self.h else None

    def free_floor(self, x, y):
        return self.tile(x, y) is not None and self.walk[y][x] and (x, y) not in self.keep and (x, y) not in self.taken

    def add(self, name, layer, px, py):
        self.added.append(f"deco {name} {layer} {int(px)} {int(py)}")
        self.taken.add((int(px) // 80, int(py) // 80))

    def fits(self, name, cx, cy):
        """The lower half of the picture stands on wood, rock or wall only; the upper half (which
        the avatar passes behind) covers no house, doorway or other picture."""
        w, h = SIZES[name]
        x0, x1 = int(cx - w / 2) // 80, int(cx + w / 2 - 1) // 80
        y0, y1 = int(cy - h / 2) // 80, int(cy + h / 2 - 1) // 80
        for x in range(x0, x1 + 1):
            for y in range(y0, y1 + 1):
                t = self.tile(x, y)
                if t is None or (x, y) in self.taken or (x, y) in self.keep:
                    return False
                if y * 80 + 40 >= cy and t not in NATURAL:
                    return False
                if t.startswith("roof") or t in ("wall", "window", "door", "water", "deepwater"):
                    return False
        return True

    def claim(self, name, cx, cy):
        w, h = SIZES[name]
        for x in range(int(cx - w / 2) // 80, int(cx + w / 2 - 1) // 80 + 1):
            for y in range(int(cy - h / 2) // 80, int(cy + h / 2 - 1) // 80 + 1):
                self.taken.add((x, y))

    def place_among_trees(self, name, layer=1):
        """The first spot, scanning from the map's middle outward, where the picture stands on wood
        or rock only; False when there is none."""
        w, h = SIZES[name]
        spots = [(x, y) for y in range(self.h) for x in range(self.w)]
        spots.sort(key=lambda s: (abs(s[0] - self.w / 2) + abs(s[1] - self.h / 2), rnd(name, s)))
        for x, y in spots:
            cx, cy = x * 80 + 40, y * 80 + 40
            if self.fits(name, cx, cy):
                self.claim(name, cx, cy)
                self.add(name, layer, cx, cy)
                return True
        return False

    def write(self):
        text = "\n".join(self.lines).rstrip("\n") + "\n"
        if self.added:
            text += "\n" + BLOCK + "\n" + "\n".join(self.added) + "\n"
        open(self.path, "w").write(text)


def move_solid_off_walkable(m):
    """Moves each solid decoration that stands on a walkable tile to the nearest free natural tile."""
    occupied = set()
    for line in m.lines:
        t = line.split()
        if len(t) == 5 and t[0] == "deco" and t[1] in SOLID:
            occupied.add((int(t[3]) // 80, int(t[4]) // 80))
    moved = 0
    for i, line in enumerate(m.lines):
        t = line.split()
        if not (len(t) == 5 and t[0] == "deco" and t[1] in SOLID):
            continue
        x, y = int(t[3]), int(t[4])
        tx, ty = x // 80, y // 80
        if not m.walk[ty][tx]:
            continue
        best = None
        # wood or rock, off the map's outer ring (where half the picture would hang off
        # the map) if it can be, else the water's edge (the docks have no other ground to spare)
        inner = lambda p: 0 < p[0] < m.w - 1 and 0 < p[1] < m.h - 1
        for ground, reach, where in ((NATURAL, 40, inner), (NATURAL, 40, lambda p: True),
                                     (NATURAL | {"water", "deepwater"}, 40, lambda p: True)):
            for r in range(1, reach):
                ring = [(tx + dx, ty + dy) for dx in range(-r, r + 1) for dy in range(-r, r + 1) if max(abs(dx), abs(dy)) == r]
                ring = [p for p in ring if m.tile(*p) in ground and p not in occupied and where(p)]
                if ring:
                    best = min(ring, key=lambda p: ((p[0] - tx) ** 2 + (p[1] - ty) ** 2, rnd(line, p)))
                    break
            if best:
                break
        if best is None:
            raise SystemExit(f"{m.path}: no wood or rock near {line}")
        occupied.discard((tx, ty))
        occupied.add(best)
        nx = best[0] * 80 + 20 + int(rnd(line, "x") * 40)
        ny = best[1] * 80 + 20 + int(rnd(line, "y") * 40)
        m.lines[i] = f"deco {t[1]} {t[2]} {nx} {ny}"
        moved += 1
    return moved


def runs(m, name):
    """Horizontal runs (x, y, length) of a tile."""
    out = []
    for y in range(m.h):
        x = 0
        while x < m.w:
            if m.tiles[y][x] == name:
                s = x
                while x < m.w and m.tiles[y][x] == name:
                    x += 1
                out.append((s, y, x - s))
            else:
                x += 1
    return out


def dress_room(m):
    k = m.key
    metal = m.tile(0, 0) == "metalwall"
    # windows high on the back wall, lamps on the side walls
    for x in range(2, m.w - 2, 3):
        if m.tile(x, 0) in ("wallin", "metalwall"):
            m.add("dec_window2" if metal else pick(["dec_window1", "dec_window2"], k, x), 0, x * 80 + 40, 44)
    for y in (3, 7):
        m.add(pick(["dec_lamp1", "dec_lamp3", "dec_lamp5"], k, y), 1, 40, y * 80 + 40)
        m.add(pick(["dec_lamp1", "dec_lamp3", "dec_lamp5"], k, y), 1, m.w * 80 - 40, y * 80 + 40)
    # furniture on the furniture tiles, a chair before every desk
    for x, y, n in runs(m, "bookshelf"):
        for i in range(0, n - 1, 2):
            m.add("dec_shelf1", 1, (x + i + 1) * 80, y * 80 + 30)
    for tile in ("table", "counter"):
        for x, y, n in runs(m, tile):
            for i in range(0, n - 1, 2):
                m.add(pick(["dec_desk1", "dec_desk2", "dec_desk3", "dec_desk4"], k, x + i, y), 1, (x + i + 1) * 80, y * 80 + 36)
                if m.free_floor(x + i, y + 1):
                    m.add("dec_chair1", 1, (x + i) * 80 + 60, (y + 1) * 80 + 30)
    for x, y, n in runs(m, "machine"):
        for i in range(n):
            m.add("dec_locker1", 1, (x + i) * 80 + 40, y * 80 + 20)
    for x, y, n in runs(m, "plant"):
        for i in range(n):
            m.add(pick(["dec_flowerpot1", "dec_flowerpot2"], k, x + i, y), 1, (x + i) * 80 + 40, y * 80 + 40)
    for x, y, n in runs(m, "stairsin"):
        m.add("dec_stairway1", 0, (x + n / 2) * 80, y * 80 + 40)
    # the way out: the exit mat and its marker
    for x, y, w, h in m.doors:
        m.add("dec_doorwayicon", 0, (x + w / 2) * 80, (y - 1) * 80 + 40)
        m.add("dec_indoordoorway", 0, (x + w / 2) * 80, y * 80 + 40)
    # shelves and lockers against the back wall, barrels and pots in the corners
    back = ["dec_locker1", "barrel"] if metal else ["dec_shelf1", "dec_flowerpot2"]
    for x in range(2, m.w - 2, 4):
        if (x, 1) not in m.keep:
            m.add(pick(back, k, "back", x), 1, x * 80 + 40, 60)
    for cx, cy in ((1, 1), (m.w - 2, 1), (1, m.h - 3), (m.w - 2, m.h - 3)):
        if m.free_floor(cx, cy):
            m.add(pick(["barrel", "dec_flowerpot1", "dec_chair1"] if metal else ["dec_flowerpot1", "dec_flowerpot2", "barrel"], k, cx, cy),
                  1, cx * 80 + 40, cy * 80 + 40)
    # a bench or two where people wait
    if m.key in ("MonsterGym", "MayorsOffice", "CartelHQ", "ScienceLab"):
        for x in (3, m.w - 4):
            if m.free_floor(x, m.h - 3):
                m.add("dec_bench1", 1, x * 80 + 40, (m.h - 3) * 80 + 50)


def boundary(m, wall, floors):
    """Wall tiles that touch the floor."""
    out = []
    for y in range(m.h):
        for x in range(m.w):
            if m.tiles[y][x] == wall and any(m.tile(x + dx, y + dy) in floors for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out.append((x, y))
    return out


def dress_cave(m):
    k = m.key
    floors = {"cavefloor", "mossfloor"}
    rocks = ["dec_rock1", "dec_rock2", "dec_rock3", "dec_rock5", "dec_rock6", "dec_rock7", "dec_rock8"]
    edge = boundary(m, "cavewall", floors)
    for i, (x, y) in enumerate(edge):
        if (x, y) in m.keep or rnd(k, "edge", x, y) > 0.3:
            continue
        big = rnd(k, "big", x, y) < 0.2
        m.add(pick(["dec_largerock2", "dec_rocklarge1", "dec_longridge"], k, x, y) if big else pick(rocks, k, x, y), 1,
              x * 80 + 20 + int(rnd(k, "dx", x, y) * 40), y * 80 + 30 + int(rnd(k, "dy", x, y) * 30))
    for x, y, n in runs(m, "pool"):
        if n >= 2 and m.tile(x, y + 1) == "pool":
            m.add("dec_pond1", 3, (x + n / 2) * 80, (y + 1) * 80)
    for y in range(m.h):
        for x in range(m.w):
            t = m.tiles[y][x]
            if t not in floors or not m.free_floor(x, y):
                continue
            r = rnd(k, "floor", x, y)
            px, py = x * 80 + 10 + int(rnd(k, "fx", x, y) * 60), y * 80 + 10 + int(rnd(k, "fy", x, y) * 60)
            if t == "mossfloor" and r < 0.08:
                m.add(pick(["dec_mushroom1", "dec_mushroom2"], k, x, y), 1, px, py)
            elif t == "mossfloor" and r < 0.16:
                m.add(pick(["dec_grassroots1", "dec_grassroots2"], k, x, y), 3, px, py)
            elif r < 0.07:
                m.add(pick(["dec_stone1", "dec_stone2", "dec_stone3", "dec_stone4"], k, x, y), 3, px, py)
    # the way out under a rock arch
    for x, y, w, h in m.doors:
        m.add("dec_doorway2", 2, (x + w / 2) * 80, y * 80 + 10)
    for x, y in [(x, y) for y in range(m.h) for x in range(m.w) if m.tiles[y][x] == "crystal"]:
        for dx in (-1, 1):
            if m.free_floor(x + dx, y):
                m.add("dec_icemound1" if rnd(k, "ice", x) < 0.5 else "dec_stone3", 3, (x + dx) * 80 + 40, y * 80 + 56)
                break


ARENA_LAMPS = {"Alvington": "dec_lamp2", "Ashburton": "dec_lamp5", "Blackhawton": "dec_lamp4", "Bowden": "dec_lamp6",
               "Kingsbridge": "dec_lamp1", "Reach": "dec_lamp8", "Salcombe": "dec_lamp7"}


def dress_arena(m):
    k = m.key
    lamp = ARENA_LAMPS.get(m.key.replace("Colosseum", ""), "dec_lamp1")
    # stands for the crowd along the back wall, lamps down the side walls
    for x in range(2, m.w - 2, 2):
        m.add("dec_bench1", 1, x * 80 + 80, 50)
    for y in range(2, m.h - 3, 3):
        m.add(lamp, 1, 40, y * 80 + 40)
        m.add(lamp, 1, m.w * 80 - 40, y * 80 + 40)
    # the ring's borders, under the fighters' feet
    for x in range(2, m.w - 2, 2):
        m.add("dec_pathborder1", 3, x * 80 + 80, (m.h - 3) * 80 + 70)
    for y in range(2, m.h - 4, 2):
        m.add("dec_pathborder2", 3, 80 + 16, y * 80 + 80)
        m.add("dec_pathborder2", 3, (m.w - 1) * 80 - 16, y * 80 + 80)
    # flower beds and pots at the entrance, a sign, and the gate's arch over the avatar
    for x, y, w, h in m.doors:
        cx = (x + w / 2) * 80
        m.add("dec_parter1", 1, cx - 260, y * 80 + 20)
        m.add("dec_parter2", 1, cx + 260, y * 80 + 20)
        m.add("dec_flowerpot1", 1, cx - 120, (y - 1) * 80 + 40)
        m.add("dec_flowerpot2", 1, cx + 120, (y - 1) * 80 + 40)
        m.add("dec_post1", 1, cx - 440, (y - 1) * 80 + 30)
        m.add("dec_indoordoorway", 0, cx, y * 80 + 40)
    # the fighting square marked out in the middle of the ring, a lamp at each corner
    x0, x1, y0, y1 = 4, m.w - 5, 3, m.h - 6
    for x in range(x0 + 1, x1, 2):
        for y in (y0, y1):
            m.add("dec_pathborder1", 3, x * 80 + 40, y * 80 + 40)
    for y in range(y0 + 1, y1, 2):
        for x in (x0, x1):
            m.add("dec_pathborder2", 3, x * 80 + 40, y * 80 + 40)
    for x, y in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
        if m.free_floor(x, y):
            m.add(lamp, 1, x * 80 + 40, y * 80 + 30)
    # more seats down the sides of the ring
    for y in range(3, m.h - 4, 3):
        for x in (1, m.w - 2):
            if m.free_floor(x, y):
                m.add("dec_bench1", 1, x * 80 + 40, y * 80 + 40)


# The building pictures no other map uses, and the towns they belong in, in order of preference.
# Each stands on one of its town's painted houses, as its front: its foot on the house's wall row,
# its door over the house's door, so the house's tiles keep the avatar out of it.
BUILDINGS = [
    ("arena", ["Kingsbridge", "Salcombe"]),
    ("cave1", ["DittishamPeak", "Dittisham"]),
    ("darkbuilding", ["Blackhawton", "Jamestown"]),
    ("firehouse", ["Ashburton", "Greenway"]),
    ("firehouse2", ["Ashburton", "Alvington"]),
    ("dec_house1", ["Dittisham", "Greenway"]),
    ("dec_house2", ["Greenway", "Dittisham"]),
    ("dec_house3", ["Alvington", "Salcombe"]),
    ("dec_house4", ["Jamestown", "Bowden"]),
    ("dec_house5", ["Salcombe", "Bowden"]),
    ("dec_house6", ["Bowden", "Alvington"]),
    ("dec_icebuilding1", ["LongReach", "Bowden"]),
    ("dec_sciencecenter", ["Kingsbridge", "Salcombe"]),
    ("dec_taillbuilding1", ["Kingsbridge", "Alvington"]),
    ("dec_taillbuilding2", ["Kingsbridge", "Salcombe"]),
]
# Whole trees of the jungle, among the forest's trees.
JUNGLE = [("dec_treejungle1", ["DartForest", "Salcombe"]), ("dec_treejungle2", ["DartForest", "Salcombe"]),
          ("dec_treejungle3", ["DartForest", "GreenwayDocks"])]


def houses(m):
    return [tuple(map(int, h.groups())) for h in re.finditer(r"^house \w+ (\d+) (\d+) (\d+) (\d+)", "\n".join(m.lines), re.M)]


def front_on_house(m, name, house):
    x, y, w, h = house
    pw, ph = SIZES[name]
    m.add(name, 1, (x + w // 2) * 80 + 40, (y + h) * 80 - ph // 2 + 4)
    for i in range(x, x + w):
        for j in range(y, y + h):
            m.taken.add((i, j))


# Trunks whose crowns stand on the top layer, so the avatar walks behind the leaves.
CROWNED = [("dec_treejungle1base", "dec_treejungletop1"), ("dec_treejunglebottom2", "dec_treejungletop2"),
           ("dec_treejungle1base", "dec_treejungletop3"), ("dec_treebase1", "dec_treetop1")]
PICTURE_OF = {"arena": "dec_arena1", "cave1": "dec_cave1", "darkbuilding": "dec_darkbuilding1",
              "firehouse": "dec_firehouse1", "firehouse2": "dec_firehouse2", "dec_taillbuilding1": "dec_tallbuilding1",
              "dec_taillbuilding2": "dec_tallbuilding2", "dec_stairway1": "dec_stairway2", "barrel": "dec_barrel1"}


def crowned_trees(m, count):
    """Trunks on wood tiles next to a walkable tile above them, with their crowns on the top layer."""
    spots = []
    for y in range(1, m.h - 1):
        for x in range(1, m.w - 1):
            if m.tile(x, y) in ("tree", "pine") and (x, y) not in m.taken and m.walk[y - 1][x] and (x, y - 1) not in m.keep:
                spots.append((rnd(m.key, "crown", x, y), x, y))
    spots.sort()
    placed = 0
    for _, x, y in spots:
        if placed == count:
            break
        if any((x + dx, y + dy) in m.taken for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            continue
        trunk, crown = CROWNED[placed % len(CROWNED)]
        m.add(trunk, 1, x * 80 + 40, y * 80 + 30)
        m.add(crown, 2, x * 80 + 40, y * 80 - 70)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                m.taken.add((x + dx, y + dy))
        placed += 1
    return placed


def main():
    mapsc, content = sys.argv[1], sys.argv[2]
    for f in os.listdir(os.path.join(content, "decorations")):
        if f.endswith(".svg"):
            svg = open(os.path.join(content, "decorations", f)).read()
            w = int(re.search(r' width="(\d+)"', svg).group(1))
            h = int(re.search(r' height="(\d+)"', svg).group(1))
            SIZES[f[:-4]] = (w, h)
    for name, pic in PICTURE_OF.items():
        SIZES[name] = SIZES[pic]
    roles = {m["name"]: m["role"] for m in json.load(open(os.path.join(content, "world", "world.json")))["maps"]}
    folder = os.path.join(content, "maps")
    maps = {}
    for f in sorted(os.listdir(folder)):
        if f.endswith(".map"):
            m = Map(mapsc, os.path.join(folder, f))
            maps[m.key] = m
    moved = sum(move_solid_off_walkable(m) for m in maps.values())
    for m in maps.values():
        for line in m.lines:
            t = line.split()
            if len(t) == 5 and t[0] == "deco" and t[1] in SOLID:
                m.taken.add((int(t[3]) // 80, int(t[4]) // 80))
        role = roles[m.name]
        if role == "building":
            dress_room(m)
        elif role == "cave":
            dress_cave(m)
        elif role == "arena":
            dress_arena(m)
    open_maps = [k for k, m in maps.items() if roles[m.name] in ("town", "route")]
    used_houses = set()
    for name, towns in BUILDINGS:
        best = None
        for rank, t in enumerate(towns + open_maps):
            for hs in houses(maps[t]):
                if (t, hs) in used_houses:
                    continue
                score = (rank > 1, abs(hs[2] * 80 - SIZES[name][0]), rank)
                if best is None or score < best[0]:
                    best = (score, t, hs)
        used_houses.add((best[1], best[2]))
        front_on_house(maps[best[1]], name, best[2])
    for name, towns in JUNGLE:
        where = next((t for t in towns + open_maps if maps[t].place_among_trees(name)), None)
        if where is None:
            raise SystemExit(f"no place for {name}")
    # a frozen pond on the snow of the north
    reach = maps["LongReach"]
    for y in range(1, reach.h - 2):
        spot = next((x for x in range(1, reach.w - 3) if all(reach.free_floor(x + i, y + j) and reach.tile(x + i, y + j) in ("snow", "ice")
                                                            for i in range(3) for j in range(2))), None)
        if spot is not None and rnd("pond", y) < 0.5:
            reach.add("dec_icepond1", 3, spot * 80 + 120, y * 80 + 80)
            break
    crowns = crowned_trees(maps["DartForest"], 6) + crowned_trees(maps["Greenway"], 4)
    for m in maps.values():
        m.write()
    used = {l.split()[1] for m in maps.values() for l in m.lines + m.added if l.startswith("deco ")}
    print(f"moved {moved} solid decorations off walkable tiles; {crowns} crowned trees; "
          f"{len(used)} decoration names in use")


if __name__ == "__main__":
    main()
