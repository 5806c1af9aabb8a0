#!/usr/bin/env python3
"""Cases for tools/assets/check-assets and the manifest reader: each fixture is a tiny repository
with one fault, and the check must name it."""

import importlib.machinery
import importlib.util
import os
import struct
import sys
import tempfile
import unittest
import zlib

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "assets")
sys.path.insert(0, TOOLS)
import manifest  # noqa: E402

loader = importlib.machinery.SourceFileLoader("check_assets", os.path.join(TOOLS, "check-assets"))
spec = importlib.util.spec_from_loader("check_assets", loader)
check_assets = importlib.util.module_from_spec(spec)
loader.exec_module(check_assets)


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\x00\x00\x00\x00" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def animation(frames, w, h, sheet="walk.png", script="function DoAnim() end"):
    rows = "".join(f'<frame x="{i * w}" y="0" w="{w}" h="{h}"/>' for i in range(frames))
    return (f'<sequence name="walk" source="t"><img name="{sheet}" mask=""/><framelist>{rows}</framelist>'
            f"<script>{script}</script></sequence>")


def binary_animation(frames, w, h, sheet="gauge.png"):
    def text(value):
        data = value.encode()
        return struct.pack("<i", len(data)) + data
    out = b"ANIM" + struct.pack("<Ii", 0, 2) + text("gauge") + text("t") + b"IMGN" + struct.pack("<4i", 0, 0, 0, 0)
    out += text(sheet) + text("") + b"FRMS" + struct.pack("<i", frames)
    for i in range(frames):
        out += struct.pack("<6i", 0, 0, i * w, 0, w, h) + struct.pack("<f", 1.0) + struct.pack("<6f", *[0.0] * 6)
        out += text(f"f{i}") + struct.pack("<i", 0)
    return out + b"SCRP" + text("function DoAnim() end")


MANIFEST = """\
images/ui/ok.png          image  20x10  -  made     test
images/anim/walk.xml      anim   8x8    3  made     test
images/later.png          image  4x4    -  planned  test
audio/sfx/beep.ogg        sound  -      -  made     test
images/hud/gauge.anm      anim   6x4    2  made     test
"""

GOOD = {
    "images/ui/ok.png": png(20, 10),
    "images/anim/walk.xml": animation(3, 8, 8).encode(),
    "images/anim/walk.png": png(32, 8),
    "audio/sfx/beep.ogg": b"OggS" + b"\x00" * 24 + b"\x01vorbis" + b"\x00" * 20,
    "images/hud/gauge.anm": binary_animation(2, 6, 4),
    "images/hud/gauge.png": png(12, 4),
}


class Fixture:
    def __init__(self, files, manifest_text=MANIFEST, sources=None):
        self.folder = tempfile.TemporaryDirectory()
        root = self.folder.name
        self.write(os.path.join(root, "assets-src", "manifest.txt"), manifest_text.encode())
        for name, data in files.items():
            self.write(os.path.join(root, "assets", name), data)
        for name, text in (sources or {}).items():
            self.write(os.path.join(root, name), text.encode())

    @staticmethod
    def write(path, data):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def problems(self):
        root = self.folder.name
        entries = manifest.load(os.path.join(root, "assets-src", "manifest.txt"))
        return check_assets.check(root, entries)


class CheckAssetsTest(unittest.TestCase):
    def test_a_complete_tree_passes(self):
        self.assertEqual(Fixture(GOOD).problems(), [])

    def test_each_fault_is_named(self):
        cases = [
            ("missing picture", {"images/ui/ok.png": None}, "images/ui/ok.png: missing"),
            ("wrong size", {"images/ui/ok.png": png(21, 10)}, "21x10, the manifest says 20x10"),
            ("not a PNG", {"images/ui/ok.png": b"GIF89a" + b"\x00" * 30}, "not a PNG"),
            ("frame count", {"images/anim/walk.xml": animation(2, 8, 8).encode()}, "2 frames, the manifest says 3"),
            ("frame size", {"images/anim/walk.xml": animation(3, 8, 9).encode()}, "frame 0 is 8x9"),
            ("broken XML", {"images/anim/walk.xml": b"<sequence><img"}, "XML does not parse"),
            ("no sheet", {"images/anim/walk.png": None}, "sprite sheet walk.png is missing"),
            ("frame outside sheet", {"images/anim/walk.png": png(16, 8)}, "frame 2 lies outside its sprite sheet"),
            ("no script", {"images/anim/walk.xml": animation(3, 8, 8, script="").encode()}, "no animation script"),
            ("not Ogg", {"audio/sfx/beep.ogg": b"RIFF" + b"\x00" * 60}, "not an Ogg Vorbis file"),
            ("binary frame count", {"images/hud/gauge.anm": binary_animation(3, 6, 4)}, "3 frames, the manifest says 2"),
            ("binary frame size", {"images/hud/gauge.anm": binary_animation(2, 6, 5)}, "a frame is not 6x4"),
            ("binary cut short", {"images/hud/gauge.anm": binary_animation(2, 6, 4)[:60]}, "broken binary animation"),
            ("binary sheet", {"images/hud/gauge.png": None}, "sprite sheet 'gauge.png' is missing"),
            ("left over", {"images/ui/old.png": png(2, 2)}, "images/ui/old.png: in assets/ but not in the manifest"),
        ]
        for label, change, expected in cases:
            with self.subTest(label):
                files = dict(GOOD)
                for name, data in change.items():
                    if data is None:
                        files.pop(name)
                    else:
                        files[name] = data
                problems = Fixture(files).problems()
                self.assertTrue(any(expected in p for p in problems), f"{label}: {problems}")

    def test_planned_entries_need_no_file(self):
        self.assertFalse(any("later" in p for p in Fixture(GOOD).problems()))

    def test_names_in_code_and_scripts_resolve_as_the_engine_completes_them(self):
        sources = {
            "game/level/level.cpp": 'Load("assets/images/ui/ok");\nAnim("assets/images/anim/walk");\n'
                                    'Fmt("assets/images/customers/%s/idle.xml");\n',
            "assets/scripts/menu.lua": 'Cursor("assets/images/ui/ok?colorkeyed")\nSound("audio/sfx/beep.ogg")\n'
                                       'Image("images/ui/gone")\n',
            # Folders, as a machine's art path names them: one with entries, one without.
            "assets/scripts/data.lua": 'Path("assets/images/anim")\nPath("assets/images/an")\n',
        }
        problems = Fixture(GOOD, sources=sources).problems()
        self.assertEqual(problems, ["assets/scripts/data.lua:2: assets/images/an is not in the manifest",
                                    "assets/scripts/menu.lua:3: images/ui/gone is not in the manifest"])


class ManifestTest(unittest.TestCase):
    def test_rows_are_read(self):
        entries = manifest.parse(MANIFEST)
        walk = entries[1]
        self.assertEqual((walk.name, walk.kind, walk.width, walk.height, walk.frames, walk.status),
                         ("images/anim/walk.xml", "anim", 8, 8, 3, "made"))
        self.assertEqual(entries[3].width, 0)

    def test_bad_rows_are_refused_with_their_line(self):
        cases = [
            ("unknown kind", "a.png picture 1x1 - made", "unknown kind"),
            ("unknown status", "a.png image 1x1 - done", "unknown status"),
            ("twice", "a.png image 1x1 - made\na.png image 1x1 - made", ":2: a.png: listed twice"),
            ("upper case", "A.png image 1x1 - made", "lower case"),
            ("bad size", "a.png image 1by1 - made", "is not WxH"),
            ("picture without size", "a.png image - - made", "pictures need a size"),
            ("animation without frames", "a.xml anim 2x2 - made", "animations, and only they"),
            ("image with frames", "a.png image 2x2 4 made", "animations, and only they"),
            ("zero frames", "a.xml anim 2x2 0 made", "not a positive number"),
            ("short row", "a.png image 1x1", "expected name"),
        ]
        for label, text, expected in cases:
            with self.subTest(label):
                with self.assertRaises(manifest.ManifestError) as caught:
                    manifest.parse(text)
                self.assertIn(expected, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
