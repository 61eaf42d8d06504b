#!/usr/bin/env python3
"""The include check on a small tree (tests/tools/layers/circle): a circle between game/maps and
game/battles and an engine include of the game are named with their files; a circle inside
game/maps alone is not; the same tree without the two faults passes."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_includes.py")
FIXTURE = os.path.join(HERE, "..", "..", "tests", "tools", "layers", "circle")


def run(root):
    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return done.returncode, done.stdout


class IncludeCheckTest(unittest.TestCase):
    def test_a_circle_across_top_folders_and_an_engine_include_fail_naming_the_files(self):
        code, out = run(FIXTURE)
        self.assertEqual(code, 1, out)
        self.assertIn("include circle across game/battles, game/maps", out)
        self.assertIn("game/battles/Battle.h:3 -> game/maps/Map.h", out)
        self.assertIn("game/maps/Map.h:3 -> game/battles/Battle.h", out)
        self.assertIn("engine includes the game: engine/core/Clock.h:3 -> game/base/Log.h", out)

    def test_a_circle_inside_one_top_folder_is_not_named(self):
        _, out = run(FIXTURE)
        self.assertNotIn("Npc.h", out)
        self.assertNotIn("app/", out)

    def test_the_tree_without_the_two_faults_passes(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.join(tmp, "tree")
            shutil.copytree(FIXTURE, root)
            for path in ("game/battles/Battle.h", "engine/core/Clock.h"):
                with open(os.path.join(root, path), "w") as f:
                    f.write("#pragma once\n")
            code, out = run(root)
            self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
