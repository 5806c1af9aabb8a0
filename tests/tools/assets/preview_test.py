#!/usr/bin/env python3
"""Cases for tools/assets/preview without rsvg-convert: which names find a picture, and a wrong one says what to write."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "assets", "preview")


def run(*items):
    with tempfile.TemporaryDirectory() as folder:
        return subprocess.run([sys.executable, TOOL, os.path.join(folder, "look.png"), *items],
                              capture_output=True, text=True)


class PreviewNamesTest(unittest.TestCase):
    def test_a_name_that_is_no_picture_says_what_to_name_without_a_traceback(self):
        for name in ["images/machines/nosuchmachine1/normal.png",  # no such file
                     "images/machines/bench1/normal.xml",          # an animation, not its picture
                     "images/machines/bench1/normal.png+images/nosuch.png@ff0000"]:  # a missing layer
            with self.subTest(name=name):
                result = run(name)
                self.assertEqual(result.returncode, 2)
                self.assertIn("preview: no picture", result.stderr)
                self.assertIn("under assets/", result.stderr)
                self.assertNotIn("Traceback", result.stderr)

    def test_a_name_with_or_without_assets_in_front_finds_the_picture(self):
        loader_globals = {"__name__": "preview", "__file__": TOOL}
        with open(TOOL) as f:
            exec(compile(f.read(), TOOL, "exec"), loader_globals)
        picture_path = loader_globals["picture_path"]
        plain = picture_path("images/machines/bench1/normal.png")
        self.assertIsNotNone(plain)
        self.assertEqual(picture_path("assets/images/machines/bench1/normal.png"), plain)
        self.assertIsNone(picture_path("images/machines/bench1"))


if __name__ == "__main__":
    unittest.main()
