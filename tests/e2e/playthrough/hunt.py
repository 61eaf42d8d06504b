#!/usr/bin/env python3
"""Finds a walk over a spawn area that meets a wanted wild creature, and the turns that catch it.

    python3 tests/e2e/playthrough/hunt.py BUILD_BIN_DIR SIZE SLOT_DIR CLOCK_OFFSET PLAN MAP X Y W H SPECIES
        [--catch "L1|L2|..."]... [--jobs N]

PLAN is a plan (see author.py) that leaves the avatar standing in or beside the spawn area (X, Y, W,
H) of MAP. From there the finder walks on in straight hops inside the area, playing each hop's
candidates side by side (each run on its own copy of SLOT_DIR, with the leg's clock offset), and
reads the game's trace of each wild battle ("Wild battle: species S at tile X,Y"). A hop that meets
SPECIES ends the walk; a hop that meets another creature is kept with the flee button after it,
tapped again while the battle goes on (a flee can fail; the avatar then stands on the traced tile);
otherwise the first candidate that meets nothing is kept.

With --catch (each a try of a catching turn, plan lines split at "|": a bait thrown, a crystal with
its wheel stopped at some times, a move to weaken it), the turns are then found as find_turns.py
finds a battle's: each turn every try is played and the first that catches it (the slot's roster
holds one SPECIES more after the caught screen is closed) ends the search; else the first try that
closes a turn with the player's lead standing is kept. The lines found are written to PLAN.hunt,
and read back from there when the finder is run again.
"""
import argparse
import concurrent.futures
import os
import re
import sqlite3
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from packed import unpack  # noqa: E402
import trial  # noqa: E402

FLEE = ["# not the one wanted: the flee button", "wait 3000", "tap 140 -250", "wait 6000"]
CLOSE_CAUGHT = ["wait 6000", "# the caught screen closed", "tap 0 260", "wait 4000"]


def roster(data):
    row = sqlite3.connect(os.path.join(data, "zmdb5.db")).execute(
        "SELECT creatures FROM saves WHERE savegameindex=0").fetchone()
    # The first part holds every creature of the player's, in team order.
    return [int(unpack(c).split("|")[2], 36) for c in unpack(row[0]).split("|")[0].split(",") if c]


def main():
    ap = argparse.ArgumentParser()
    for a in ("bin", "size", "slot", "offset", "plan", "map"):
        ap.add_argument(a)
    for a in ("x", "y", "w", "h", "species"):
        ap.add_argument(a, type=int)
    ap.add_argument("--catch", action="append", default=[])
    ap.add_argument("--jobs", type=int, default=5)
    ap.add_argument("--hops", type=int, default=120)
    args = ap.parse_args()
    base = open(args.plan).read().rstrip("\n").split("\n")
    out_file = args.plan + ".hunt"
    work = tempfile.mkdtemp()
    sys.path.insert(0, HERE)
    import author

    def play(lines):
        played = trial.play_plan(args.bin, args.size, args.slot, args.offset, base + lines, work, roster)
        if played is None:
            return None
        log, code, team = played
        battles = [(int(s), int(x), int(y)) for s, x, y in re.findall(r"Wild battle: species (\d+) at tile (\d+),(\d+)", log)]
        # A battle is still on when no map was loaded after its start (a flee that failed).
        on = log.rfind("Wild battle:") > log.rfind("MapLoaded /")
        return battles, re.findall(r"Turn over: (.*)", log), team, code, on

    pool = concurrent.futures.ThreadPoolExecutor(max(1, args.jobs))
    chosen = [l for l in open(out_file).read().split("\n") if l] if os.path.exists(out_file) else []

    def save():
        open(out_file, "w").write("\n".join(chosen) + "\n")

    # Where the avatar stands at the end of the plan and the lines chosen so far, as the author sees it.
    def position():
        a = author.Author(args.bin)
        plan = os.path.join(work, "where.plan")
        open(plan, "w").write("\n".join(base + chosen) + "\n")
        a.run(plan)
        return a.at

    first = play(chosen)
    battles0, _, team0, _, _ = first
    wanted0 = team0.count(args.species)
    met = any(b[0] == args.species for b in battles0[-1:])
    hop = 0
    while not met and hop < args.hops:
        hop += 1
        x0, y0 = position()
        cands = []
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (-1, -1), (1, -1), (-1, 1)):
            for n in (5, 3, 1):
                x, y = x0 + dx * n, y0 + dy * n
                if args.x <= x < args.x + args.w and args.y <= y < args.y + args.h:
                    cands.append([f"go {x} {y} grass", "wait 2500"])
                    break
        runs = [(c, pool.submit(play, chosen + c)) for c in cands]
        results = [(c, f.result()) for c, f in runs]
        results = [(c, r) for c, r in results if r]
        pick = None
        for c, r in results:
            if len(r[0]) > len(battles0) and r[0][len(battles0)][0] == args.species:
                pick, met = (c, r), True
                break
        if not pick:
            calm = [(c, r) for c, r in results if len(r[0]) == len(battles0)]
            pick = calm[0] if calm else results[0]
        c, r = pick
        chosen += c
        if len(r[0]) > len(battles0):
            s, tx, ty = r[0][len(battles0)]
            chosen += [f"# a wild creature (species {s}) at ({tx}, {ty})"]
            if not met:
                # Fleeing may fail (the wild creature keeps the battle going): flee again until it is over.
                chosen += FLEE
                for _ in range(8):
                    if not play(chosen)[4]:
                        break
                    chosen += ["# the flee failed: the flee button again", "tap 140 -250", "wait 6000"]
                chosen += [f"on {args.map} {tx} {ty}"]
            battles0 = r[0][:len(battles0) + 1]
            print(hop, "met", s, "at", tx, ty, flush=True)
        else:
            print(hop, "walked", c[0], flush=True)
        save()
    if not met:
        print("no", args.species, "met")
        return
    if not args.catch:
        print("met; the lines are in", out_file)
        return
    chosen += ["wait 6000"]
    for turn in range(30):
        _, turns, _, _, _ = play(chosen)
        tries = [t.split("|") for t in args.catch]
        runs = [(t, pool.submit(play, chosen + t + CLOSE_CAUGHT)) for t in tries]
        best = None
        for t, f in runs:
            r = f.result()
            if not r:
                continue
            if r[2].count(args.species) > wanted0:
                chosen += t + CLOSE_CAUGHT
                save()
                print(turn, "caught with", "; ".join(t), flush=True)
                return
            if best is None and len(r[1]) > len(turns) and not re.match(r"\s*\S[^/]*? 0/", r[1][-1]):
                best = (t, r[1][-1])
        if not best:
            print("no try closes a turn with the lead standing")
            return
        chosen += best[0]
        save()
        print(turn, "; ".join(best[0]), "->", best[1], flush=True)
    pool.shutdown()


if __name__ == "__main__":
    main()
