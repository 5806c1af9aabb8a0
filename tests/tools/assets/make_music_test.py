#!/usr/bin/env python3
"""Cases for tools/assets/make-music without FluidSynth: reading songs, writing MIDI, folding the loop."""

import importlib.machinery
import importlib.util
import os
import struct
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "assets")
loader = importlib.machinery.SourceFileLoader("make_music", os.path.join(TOOLS, "make-music"))
spec = importlib.util.spec_from_loader("make_music", loader)
music = importlib.util.module_from_spec(spec)
loader.exec_module(music)

SONG = """# audio/music/test.ogg
tempo 120   # two beats a second
meter 4
bars 2
pattern a = C4:1 E4+G4:1 r:1 F#4:0.5 Bb3:0.5 | (C5:0.5)*2 r:3
pattern drums = (kick:1 hat:1)*4
track lead program=12 : a
track kit drums : drums
"""


def parse(text):
    with tempfile.NamedTemporaryFile("w", suffix=".song", delete=False) as f:
        f.write(text)
    try:
        return music.parse_song(f.name)
    finally:
        os.unlink(f.name)


class SongTest(unittest.TestCase):
    def test_notes_chords_rests_sharps_flats_and_groups(self):
        events, beats = parse(SONG)["patterns"]["a"]
        self.assertEqual(beats, 8)
        self.assertEqual(events, [(0.0, 1.0, [60]), (1.0, 1.0, [64, 67]), (3.0, 0.5, [66]), (3.5, 0.5, [58]),
                                  (4.0, 0.5, [72]), (4.5, 0.5, [72])])

    def test_faults_name_the_line(self):
        cases = [
            ("track shorter than the loop", SONG.replace("bars 2", "bars 3"), "lasts 8 beats, the loop 12"),
            ("unknown pattern", SONG.replace("track lead program=12 : a", "track lead : b"), "no pattern 'b'"),
            ("note without length", SONG.replace("C4:1 E4", "C4 E4"), ".song:5: 'C4' needs a length"),
            ("bad note", SONG.replace("C4:1", "H4:1"), "'H4' is not a note"),
            ("no loop length", SONG.replace("bars 2\n", ""), "no 'bars'"),
            ("unknown setting", SONG.replace("program=12", "instrument=12"), "unknown track setting"),
            ("broken group", SONG.replace("(C5:0.5)*2", "(C5:0.5)"), "(notes)*N"),
        ]
        for label, text, expected in cases:
            with self.subTest(label):
                with self.assertRaises(music.SongError) as caught:
                    parse(text)
                self.assertIn(expected, str(caught.exception))


class MidiTest(unittest.TestCase):
    def test_a_format_one_file_with_tempo_and_a_track_per_song_track(self):
        data = music.midi_file(parse(SONG))
        kind, length, form, tracks, ticks = struct.unpack(">4sIHHH", data[:14])
        self.assertEqual((kind, length, form, tracks, ticks), (b"MThd", 6, 1, 3, music.TICKS))
        self.assertIn(b"\xff\x51\x03" + (500000).to_bytes(3, "big"), data)  # 120 beats a minute
        self.assertIn(bytes([0xC0, 12]), data)                               # the lead's instrument
        self.assertIn(bytes([0x99, 36]), data)                               # a kick on the drum channel
        self.assertEqual(data.count(b"MTrk"), 3)

    def test_variable_length_numbers(self):
        for value, encoded in ((0, b"\x00"), (127, b"\x7f"), (128, b"\x81\x00"), (480, b"\x83\x60")):
            self.assertEqual(music.variable_length(value), encoded)


class LoopTest(unittest.TestCase):
    def test_what_rings_past_the_end_continues_at_the_start(self):
        self.assertEqual(music.fold_loop([1, 2, 3, 4, 10, 20], 4), [11.0, 22.0, 3.0, 4.0])

    def test_a_tail_longer_than_the_loop_wraps_again(self):
        self.assertEqual(music.fold_loop([1, 1, 1, 1, 1], 2), [3.0, 2.0])

    def test_a_short_render_is_padded_with_silence(self):
        self.assertEqual(music.fold_loop([5], 3), [5.0, 0.0, 0.0])


if __name__ == "__main__":
    unittest.main()
