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

Battle rolls follow the draws, not the waits: a turn played later draws the same; only what the
player does (the move, the wheel, a potion) changes what comes. The tries of a turn are independent
runs, each on its own copy of the slot, so they are played side by side (--jobs of them at once).
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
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
    args = ap.parse_args()
    moves = args.move or ["fight 3 1"]
    base = open(args.plan).read().rstrip("\n").split("\n")
    turns_file = args.plan + ".turns"
    chosen = [l for l in open(turns_file).read().split("\n") if l] if os.path.exists(turns_file) else []
    work = tempfile.mkdtemp()
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")

    def play(lines):
        run_dir = tempfile.mkdtemp(dir=work)
        plan = os.path.join(run_dir, "try.plan")
        open(plan, "w").write("\n".join(base + lines + ["quit"]) + "\n")
        script = subprocess.run([sys.executable, os.path.join(HERE, "author.py"), args.bin, plan],
                                capture_output=True, text=True, check=True).stdout
        open(plan + ".txt", "w").write(script)
        data = os.path.join(run_dir, "data")
        shutil.copytree(args.slot, data)
        run = subprocess.run([os.path.join(args.bin, "zorodevezuvede"), "--headless", "--size", args.size,
                              "--fixed-step", "16", "--seed", "1", "--clock-offset", args.offset, "--data-dir", data,
                              "--script", plan + ".txt", "--shot-dir", os.path.join(run_dir, "shots")],
                             capture_output=True, text=True, errors="replace", env=env)
        log = run.stdout + run.stderr
        shutil.rmtree(run_dir, ignore_errors=True)
        # Only the last battle counts: a plan may win battles before the one being found.
        log = log[log.rfind("\nBattle\n") + 1:]
        return re.findall(r"Turn over: (.*)", log), "Battle team defeated" in log

    def side(text):
        return [(m.group(1), int(m.group(2)), int(m.group(3)))
                for m in re.finditer(r"(\S[^/]*?) (\d+)/(\d+) e\d+", text)]

    tries = [f"{m} {a} {b}\nwait 2500" for m in moves for a, b in WHEELS[:max(1, min(7, args.wheels))]]
    tries += [args.potion, "wait 400\n" + args.potion] + [e.replace("|", "\n") for e in args.extra]
    pool = concurrent.futures.ThreadPoolExecutor(max(1, args.jobs))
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


if __name__ == "__main__":
    main()
