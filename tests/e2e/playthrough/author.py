#!/usr/bin/env python3
"""Writes a playthrough tap script from a plan of walks, talks, doorways and battles.

    python3 tests/e2e/playthrough/author.py BUILD_BIN_DIR PLAN > SCRIPT

A plan line is one of
    avoid-spawns            from here on, walks go round every spawn area too, not only the long grass
    on MAP X Y              the avatar stands on tile (X, Y) of MAP (a CONTINUE puts it on the start tile)
    continue                the title's CONTINUE, then the avatar on the start tile of the saved map
    go X Y [grass]          walk there in hops that stay on screen at both sizes, round the long grass
                            unless `grass` is given; each hop is straight, so the game walks it as planned
    step X Y                one tap on the tile (X, Y), the avatar walks there by its own route
    door X Y                walk onto the doorway tile (X, Y): the avatar arrives on the other map
    talk NPC                tap the NPC (its id on this map): the avatar walks to the tile below it
    accept PAGES            the dialog's pages turned, then its offer accepted
    close PAGES             the dialog's pages turned, then closed
    fight MOVE N [A B]      N turns of the move button MOVE (1 to 4): the move, then the power wheel tapped
                            twice, A ms after the move (1300 unless given) and B ms after that (1750)
    potion [COL ROW]        in a battle, the bag opened and the Super Potion in its box COL, ROW (from 1,
                            the store's own box first; 3 2 unless given) used
    swap                    in a battle, the swap button and the chooser's first creature sent out
    end                     the battle's end screen closed
    rest MS                 the ranch opened from the map, each of the five lineup creatures rested MS
                            and woken in turn, the ranch closed
    wait MS | shot NAME | tap X Y | drag ... | quit | # ...   written as they stand
Taps are in design units from the screen centre; the camera centres on the avatar's tile corner and
stops at the map's edges, which lie 480 design units from the centre at 960x640 and 512 at 1280x800.
"""
import heapq
import re
import subprocess
import sys

TILE = 80
HALF_W = (480, 512)
HALF_H = 320
MOVE_X = {1: -360, 2: -125, 3: 110, 4: 345}
SRC = __file__.rsplit("/tests/", 1)[0]


class Map:
    def __init__(self, bin_dir, name):
        key = name.replace(" ", "")
        path = f"{SRC}/content/maps/{key}.map"
        grid = subprocess.run([f"{bin_dir}/mapsc", "--grid", path], capture_output=True, text=True, check=True).stdout
        rows = grid.split("\n")
        self.w, self.h = map(int, rows[0].split())
        self.walk = [[not t.endswith("*") for t in r.split()] for r in rows[1:1 + self.h]]
        self.grass = [[t.startswith("tallgrass") for t in r.split()] for r in rows[1:1 + self.h]]
        self.spawn = [[False] * self.w for _ in range(self.h)]
        self.doors, self.npcs, self.start = [], {}, None
        for line in open(path):
            if line.startswith("door "):
                m = re.match(r'door (\d+) (\d+) (\d+) (\d+) "([^"]+)" (\d+) (\d+)', line)
                x, y, w, h, target, ax, ay = m.groups()
                self.doors.append((int(x), int(y), int(w), int(h), target, int(ax), int(ay)))
            elif line.startswith("npc "):
                m = re.match(r'npc (\d+) "([^"]+)".* at=(\d+),(\d+)', line)
                self.npcs[int(m.group(1))] = (m.group(2), int(m.group(3)), int(m.group(4)))
            elif line.startswith("spawn "):
                # Wild creatures come on every tile of a spawn area, long grass or not.
                x, y, w, h = map(int, line.split()[1:5])
                for yy in range(y, y + h):
                    for xx in range(x, x + w):
                        self.spawn[yy][xx] = True
            elif line.startswith("start "):
                self.start = tuple(map(int, line.split()[1:3]))
        self.name = name

    def door_at(self, x, y):
        for d in self.doors:
            if d[0] <= x < d[0] + d[2] and d[1] <= y < d[1] + d[3]:
                return d
        return None

    def npc_tiles(self):
        out = set()
        for _, x, y in self.npcs.values():
            out.update({(x, y), (x, y - 1)})
        return out


class Author:
    def __init__(self, bin_dir):
        self.bin = bin_dir
        self.maps = {}
        self.out = []
        self.map = None
        self.at = None
        self.avoid_spawns = False

    def emit(self, line):
        self.out.append(line)

    def on(self, name, x, y):
        if name not in self.maps:
            self.maps[name] = Map(self.bin, name)
        self.map = self.maps[name]
        self.at = (x, y)

    def cams(self):
        """Where the camera may stand: on the avatar's tile corner after a load or a doorway, near
        its middle after a walk; at either size."""
        m, (x, y) = self.map, self.at
        out = []
        for hw in HALF_W:
            for off in (0, 40):
                out.append((min(max(x * TILE + off, hw), m.w * TILE - hw),
                            min(max(y * TILE + off, HALF_H), m.h * TILE - HALF_H)))
        return out

    def tap_for(self, tx, ty, loose=False):
        """The design point that lands on tile (tx, ty) wherever the camera may stand, or None."""
        lo, hi, ylo, yhi = -1e9, 1e9, -1e9, 1e9
        for cx, cy in self.cams():
            lo, hi = max(lo, tx * TILE - cx), min(hi, tx * TILE + TILE - 1 - cx)
            ylo, yhi = max(ylo, ty * TILE - cy), min(yhi, ty * TILE + TILE - 1 - cy)
        if lo > hi or ylo > yhi:
            return None
        dx, dy = round((lo + hi) / 2), round((ylo + yhi) / 2)
        ymin, ymax = (-215, 300) if loose else (-125, 280)
        if not (-465 <= dx <= 465 and ymin <= dy <= ymax):
            return None
        return dx, dy

    def route(self, goal, grass):
        m, start = self.map, self.at
        blocked = m.npc_tiles() - {goal}
        wild = [[g or (self.avoid_spawns and sp) for g, sp in zip(gr, spr)] for gr, spr in zip(m.grass, m.spawn)]
        dist, prev = {start: 0}, {}
        q = [(0, start)]
        while q:
            d, p = heapq.heappop(q)
            if p == goal:
                break
            if d > dist[p]:
                continue
            x, y = p
            for ddx, ddy in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (1, -1), (-1, 1), (-1, -1)):
                nx, ny = x + ddx, y + ddy
                if not (0 <= nx < m.w and 0 <= ny < m.h) or not m.walk[ny][nx]:
                    continue
                if ddx and ddy and not (m.walk[y][nx] and m.walk[ny][x]):
                    continue
                if (nx, ny) != goal and (m.door_at(nx, ny) or (nx, ny) in blocked):
                    continue
                cost = 14 if ddx and ddy else 10
                if wild[ny][nx] and not grass:
                    cost += 500
                if (ddx and ddy) and not grass and (wild[y][nx] or wild[ny][x]):
                    cost += 500
                if d + cost < dist.get((nx, ny), 1e18):
                    dist[(nx, ny)] = d + cost
                    prev[(nx, ny)] = p
                    heapq.heappush(q, (d + cost, (nx, ny)))
        if goal not in dist:
            raise SystemExit(f"no way on {m.name} from {start} to {goal}")
        path = [goal]
        while path[-1] != start:
            path.append(prev[path[-1]])
        return path[::-1]

    def hop(self, tile, note, loose=False):
        p = self.tap_for(*tile, loose=loose)
        if p is None:
            raise SystemExit(f"{tile} is off screen from {self.at} on {self.map.name}")
        ax, ay = self.at
        diag = min(abs(tile[0] - ax), abs(tile[1] - ay))
        orth = max(abs(tile[0] - ax), abs(tile[1] - ay)) - diag
        self.emit(f"# {note}")
        self.emit(f"tap {p[0]} {p[1]}")
        self.emit(f"wait {600 + 350 * orth + 700 * diag}")
        self.at = tile

    def go(self, x, y, grass=False):
        path = self.route((x, y), grass)
        i = 0
        while i < len(path) - 1:
            # The longest straight run from here that stays tappable.
            d = (path[i + 1][0] - path[i][0], path[i + 1][1] - path[i][1])
            j = i + 1
            while j + 1 < len(path) and (path[j + 1][0] - path[j][0], path[j + 1][1] - path[j][1]) == d:
                j += 1
            while j > i and self.tap_for(*path[j]) is None:
                j -= 1
            loose = False
            if j == i and self.tap_for(*path[i + 1], loose=True):
                # Just under the touch band (the top rows), where the quest line lets taps through.
                j, loose = i + 1, True
            if j == i:
                raise SystemExit(f"cannot tap {path[i + 1]} from {self.at} on {self.map.name}")
            self.hop(path[j], f"walk to {path[j]}", loose=loose)
            i = j

    def door(self, x, y):
        d = self.map.door_at(x, y)
        if not d:
            raise SystemExit(f"no doorway on {self.map.name} at {x}, {y}")
        self.go(x, y)
        self.out[-1] = "wait 3500"
        self.out[-3] = f"# the doorway ({x}, {y}) to {d[4]}"
        self.on(d[4], d[5], d[6])

    def talk(self, npc):
        name, x, y = self.map.npcs[npc]
        p = self.tap_for(x, y, loose=True)
        if p is None:
            raise SystemExit(f"{name} on {(x, y)} is off screen from {self.at}")
        ax, ay = self.at
        n = max(abs(x - ax), abs(y + 1 - ay))
        self.emit(f"# talk to the NPC on ({x}, {y}): {name}")
        self.emit(f"tap {p[0]} {p[1]}")
        self.emit(f"wait {1200 + 320 * n}")
        self.at = (x, y + 1)

    def pages(self, n):
        for _ in range(n - 1):
            self.emit("tap 120 140")
            self.emit("wait 1000")

    def run(self, plan):
        self.spans = []  # for each plan line: (first script line, last script line), 1-based
        for raw in open(plan):
            first = len(self.out) + 1
            self.step_line(raw)
            self.spans.append((first, len(self.out)))

    def step_line(self, raw):
        if True:
            line = raw.strip()
            if not line:
                return
            w = line.split()
            verb = w[0]
            if verb == "on":
                *name, x, y = w[1:]
                self.on(" ".join(name), int(x), int(y))
            elif verb == "avoid-spawns":
                self.avoid_spawns = True
            elif verb == "continue":
                self.emit("wait 300")
                self.emit("# CONTINUE: the avatar on the start tile")
                self.emit("tap 0 185")
                self.emit("wait 3000")
                self.at = self.map.start
            elif verb == "go":
                self.go(int(w[1]), int(w[2]), len(w) > 3 and w[3] == "grass")
            elif verb == "step":
                self.hop((int(w[1]), int(w[2])), f"walk to ({w[1]}, {w[2]})")
            elif verb == "door":
                self.door(int(w[1]), int(w[2]))
            elif verb == "talk":
                self.talk(int(w[1]))
            elif verb == "accept":
                n = int(w[1])
                self.pages(n)
                self.emit(f"tap {-95 if n > 1 else 93} 140")
                self.emit("wait 2000")
            elif verb == "close":
                self.pages(int(w[1]))
                self.emit("tap 262 140")
                self.emit("wait 2500")
            elif verb == "fight":
                first, second = (w[3], w[4]) if len(w) > 4 else ("1300", "1750")
                for _ in range(int(w[2])):
                    self.emit(f"tap {MOVE_X[int(w[1])]} 275")
                    self.emit(f"wait {first}")
                    self.emit("tap 0 0")
                    self.emit(f"wait {second}")
                    self.emit("tap 0 0")
                    self.emit("wait 6500")
            elif verb == "rest":
                self.emit(f"# the ranch: the five rest {w[1]} ms each, one by one")
                self.emit("tap -100 -275")
                self.emit("wait 3000")
                for _ in range(5):
                    self.emit("tap 261 278")
                    self.emit(f"wait {w[1]}")
                    self.emit("tap 261 278")
                    self.emit("wait 1000")
                    self.emit("tap -445 275")
                    self.emit("wait 1500")
                self.emit("# the ranch closed")
                self.emit("tap -100 -275")
                self.emit("wait 3000")
            elif verb == "potion":
                col, row = (int(w[1]), int(w[2])) if len(w) > 2 else (3, 2)
                self.emit("# the bag, the Super Potion, USE ITEM")
                self.emit("tap -50 -250")
                self.emit("wait 2000")
                self.emit(f"tap {-55 + 110 * col} {-205 + 90 * row}")
                self.emit("wait 1500")
                self.emit("tap -300 210")
                self.emit("wait 8000")
            elif verb == "swap":
                self.emit("# the swap button, the chooser's first creature sent out")
                self.emit("tap -222 -222")
                self.emit("wait 2000")
                self.emit("tap -260 -134")
                self.emit("wait 8000")
            elif verb == "end":
                self.emit("wait 4000")
                self.emit("tap 0 -290")
                self.emit("wait 3000")
            else:
                self.emit(line)


if __name__ == "__main__":
    a = Author(sys.argv[1])
    a.run(sys.argv[2])
    print("\n".join(a.out))
