"""Encodes 16-bit PCM to Ogg Vorbis through oggenc, the same bytes for the same samples."""

import array
import os
import subprocess
import sys
import tempfile
import wave


def encode_ogg(channels, rate, target, quality):
    """Writes 16-bit channels (arrays of equal length) to a WAV file and encodes it to Ogg Vorbis."""
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as f:
        wav_path = f.name
    try:
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(len(channels))
            w.setsampwidth(2)
            w.setframerate(rate)
            if len(channels) == 1:
                frames = channels[0]
            else:
                frames = array.array("h", [0]) * (len(channels[0]) * len(channels))
                for c, data in enumerate(channels):
                    frames[c::len(channels)] = data
            if sys.byteorder != "little":
                frames.byteswap()
            w.writeframes(frames.tobytes())
        done = subprocess.run(["oggenc", "--quiet", "--serial", "4242", "-q", str(quality),
                               "-o", target, wav_path], capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"oggenc failed for {target}: {done.stderr.strip()}")
    finally:
        os.unlink(wav_path)
