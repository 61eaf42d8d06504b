"""One try of a plan, as the finders play it: the plan's lines and a quit written out, turned into
taps by author.py, and played by the app headless on a copy of a leg's data folder with the leg's
clock offset and seed 1. Used by find_turns.py and hunt.py."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
HEADLESS = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")


def play_plan(bin_dir, size, slot, offset, lines, work, inspect=None):
    """Plays LINES (plan lines) and gives (the app's log, its exit code, what INSPECT read from the
    played data folder before it was removed), or None when author.py cannot write the plan."""
    run_dir = tempfile.mkdtemp(dir=work)
    try:
        plan = os.path.join(run_dir, "try.plan")
        open(plan, "w").write("\n".join(lines + ["quit"]) + "\n")
        res = subprocess.run([sys.executable, os.path.join(HERE, "author.py"), bin_dir, plan],
                             capture_output=True, text=True)
        if res.returncode:
            return None
        open(plan + ".txt", "w").write(res.stdout)
        data = os.path.join(run_dir, "data")
        shutil.copytree(slot, data)
        run = subprocess.run([os.path.join(bin_dir, "zorodevezuvede"), "--headless", "--size", size,
                              "--fixed-step", "16", "--seed", "1", "--clock-offset", offset, "--data-dir", data,
                              "--script", plan + ".txt", "--shot-dir", os.path.join(run_dir, "shots")],
                             capture_output=True, text=True, errors="replace", env=HEADLESS)
        return run.stdout + run.stderr, run.returncode, (inspect(data) if inspect else None)
    finally:
        shutil.rmtree(run_dir, ignore_errors=True)
