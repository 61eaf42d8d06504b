#!/usr/bin/env python3
"""Finds a battle's turns for a playthrough plan by playing them, one turn at a time.

    python3 tests/e2e/playthrough/find_turns.py BUILD_BIN_DIR SIZE SLOT_DIR CLOCK_OFFSET PLAN [options]

PLAN is a plan (see author.py) that ends just as a battle has begun: the app is started headless on a
copy of SLOT_DIR (a data folder, as a leg leaves it) with the leg's clock offset, and plays the plan
written out by author.py, then the turns chosen so far, then one try for the next turn, then quits.
The game traces each turn's close ("Turn over: NAME HP/MAX eENERGY ... | NAME HP/MAX ..."); of the
tries the one that leaves the best standing is kept (the foe's health counts two and a half times the
player's, a fallen lead loses, a won battle wins, a potion costs a little), and the next turn is
tried from there, until the battle is over ("Battle team defeated"). Only the plan's last battle
counts, so a plan may win battles before it. The chosen turns are written to
PLAN.turns, one plan line a line, and read back from there when the finder is run again, so a finder
stopped halfway (say, where a fallen lead's chooser needs a tap of its own) can be resumed after the
line is added by hand.

Options:
    --move "fight M 1"     a move to try (again for more); each is tried with the power wheel stopped
                           at a few times (--wheels of them), which draws other rolls
    --wheels N             how many wheel timings to try per move (1 to 7, 3 unless given)
    --potion "potion C R"  the potion line to try (the bag's box of the Super Potion)
    --extra "L1|L2|..."    one more try, plan lines split at "|" (say, the swap button and a chooser tap)
    --jobs N               how many tries are played at once (5 unless given)
    --beam N               keep the N best lines of play after each turn, not only the best one

Battle rolls follow the draws, not the waits: a turn played later draws the same; only what the
player does (the move, the wheel, a potion) changes what comes. The tries of a turn are independent
runs, each on its own copy of the slot, so they are played side by side (--jobs of them at once).

With --beam N the finder looks further than one turn: it keeps the N best lines of play after each
turn (scored by the foes felled, the foe's health left, the player's fallen and the lead's health)
and tries every try from each of them; the first line that wins the battle is kept. A fallen lead's
chooser then needs no hand: give its tap as an --extra try.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import tempfile

import trial

WHEELS = ((1300, 1750), (1300, 1200), (1300, 2300), (1000, 1750), (1600, 1750), (1000, 1000), (1600, 2300))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("bin")
    ap.add_argument("size")
    ap.add_argument("slot")
    ap.add_argument("offset")
    ap.add_argument("plan")
    ap.add_argument("--move", action="append", default=[])
    ap.add_argument("--wheels", type=int, default=3)
    ap.add_argument("--potion", default="potion")
    ap.add_argument("--extra", action="append", default=[])
    ap.add_argument("--jobs", type=int, default=5)
    ap.add_argument("--beam", type=int, default=0)
    args = ap.parse_args()
    moves = args.move or ["fight 3 1"]
    base = open(args.plan).read().rstrip("\n").split("\n")
    turns_file = args.plan + ".turns"
    chosen = [l for l in open(turns_file).read().split("\n") if l] if os.path.exists(turns_file) else []
    work = tempfile.mkdtemp()

    def play(lines):
        played = trial.play_plan(args.bin, args.size, args.slot, args.offset, base + lines, work)
        if played is None:
            raise RuntimeError("author.py could not write the plan's taps")
        log = played[0]
        # Only the last battle counts: a plan may win battles before the one being found.
        log = log[log.rfind("\nBattle\n") + 1:]
        return re.findall(r"Turn over: (.*)", log), "Battle team defeated" in log

    def side(text):
        return [(m.group(1), int(m.group(2)), int(m.group(3)))
                for m in re.finditer(r"(\S[^/]*?) (\d+)/(\d+) e\d+", text)]

    tries = [f"{m} {a} {b}\nwait 2500" for m in moves for a, b in WHEELS[:max(1, min(7, args.wheels))]]
    tries += [args.potion, "wait 400\n" + args.potion] + [e.replace("|", "\n") for e in args.extra]
    pool = concurrent.futures.ThreadPoolExecutor(max(1, args.jobs))
    if args.beam:
        beam(args, play, side, tries, chosen, turns_file, pool)
        pool.shutdown()
        shutil.rmtree(work, ignore_errors=True)
        return
    for turn in range(80):
        base_run = pool.submit(play, chosen)
        runs = [(t, pool.submit(play, chosen + t.split("\n"))) for t in tries]
        turns, over = base_run.result()
        if over:
            print("the battle is over:", turns[-1] if turns else "")
            break
        best = None
        for t, future in runs:  # in the tries' order, so the first of equal scores is kept
            after, over = future.result()
            if len(after) <= len(turns):
                continue  # the try did not close a turn
            mine, theirs = (side(s) for s in after[-1].split(" | "))
            lead = mine[0][1] / mine[0][2] if mine else 0
            foe = sum(c[1] for c in theirs) / max(1, sum(c[2] for c in theirs))
            won = over and theirs and all(c[1] == 0 for c in theirs)
            score = (100 if won else 0) - (50 if lead == 0 else 0) + lead - 2.5 * foe - (0.35 if "potion" in t else 0)
            if best is None or score > best[0]:
                best = (score, t, after[-1])
        if best is None:
            print("no try closes a turn: a tap of its own is needed here (add it to", turns_file + ")")
            break
        chosen += best[1].split("\n")
        open(turns_file, "w").write("\n".join(chosen) + "\n")
        print(turn, best[1].replace("\n", "; "), "->", best[2], flush=True)
    pool.shutdown()
    shutil.rmtree(work, ignore_errors=True)


def beam(args, play, side, tries, chosen, turns_file, pool):
    """Keeps the args.beam best lines of play turn by turn until one wins."""
    def rate(lines, turns, over):
        mine, theirs = (side(s) for s in turns[-1].split(" | "))
        foes, own = [], []
        for t in turns:  # a new name on a side comes in when one before it has fallen
            m, f = (side(s) for s in t.split(" | "))
            foes += [c[0] for c in f if c[0] not in foes]
            own += [c[0] for c in m if c[1] == 0 and c[0] not in own]
        won = over and theirs and all(c[1] == 0 for c in theirs)
        felled = len(foes) - 1 + (1 if theirs and all(c[1] == 0 for c in theirs) else 0)
        lead = mine[0][1] / mine[0][2] if mine else 0
        foe = sum(c[1] for c in theirs) / max(1, sum(c[2] for c in theirs))
        potions = sum(1 for l in lines if l.startswith("potion") or "USE ITEM" in l)
        return (1000 if won else 0) + 3 * felled - 2.5 * foe - 1.5 * len(own) + lead - 0.35 * potions, won
    base_turns, over = play(chosen)
    states = [(0, chosen, len(base_turns))]
    for turn in range(80):
        runs = [(lines, n, t, pool.submit(play, lines + t.split("\n"))) for _, lines, n in states for t in tries]
        found = []
        for lines, n, t, future in runs:
            after, over = future.result()
            if len(after) <= n:
                continue  # the try did not close a turn
            new = lines + t.split("\n")
            score, won = rate(new, after, over)
            if won:
                open(turns_file, "w").write("\n".join(new) + "\n")
                print(turn, "won:", after[-1], flush=True)
                return
            if over:
                continue  # lost
            found.append((score, new, len(after), after[-1]))
        if not found:
            print("no line of play closes a turn")
            return
        found.sort(key=lambda f: -f[0])  # a stable sort: the first of equal scores stays first
        states, seen = [], set()
        for score, new, n, last in found:
            if last in seen:
                continue  # the same standing reached another way
            seen.add(last)
            states.append((score, new, n))
            if len(states) == args.beam:
                break
        open(turns_file, "w").write("\n".join(states[0][1]) + "\n")
        print(turn, "best:", round(states[0][0], 2), found[0][3], flush=True)


if __name__ == "__main__":
    main()
