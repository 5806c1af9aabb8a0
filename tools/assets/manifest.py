"""Reads assets-src/manifest.txt, the table of every file the game names.

Shared by the generators (which take each picture's size from it) and by the test that checks assets/.
"""

import os
from dataclasses import dataclass

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MANIFEST = os.path.join(ROOT, "assets-src", "manifest.txt")
KINDS = ("image", "anim", "sound", "music", "font")
STATUSES = ("made", "planned")


@dataclass
class Entry:
    name: str           # relative to assets/
    kind: str
    width: int          # 0 when the size does not apply
    height: int
    frames: int         # 0 for non-animations
    status: str
    named_in: str
    line: int


class ManifestError(Exception):
    pass


def parse(text, source="manifest"):
    entries = []
    seen = set()
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        fields = line.split(None, 5)
        if len(fields) < 5:
            raise ManifestError(f"{source}:{number}: expected name, kind, size, frames, status")
        name, kind, size, frames, status = fields[:5]
        where = f"{source}:{number}: {name}"
        if kind not in KINDS:
            raise ManifestError(f"{where}: unknown kind {kind!r}")
        if status not in STATUSES:
            raise ManifestError(f"{where}: unknown status {status!r}")
        if name in seen:
            raise ManifestError(f"{where}: listed twice")
        if name != name.lower():
            raise ManifestError(f"{where}: file names are lower case")
        seen.add(name)
        width = height = 0
        if size != "-":
            try:
                width, height = (int(v) for v in size.split("x"))
            except ValueError:
                raise ManifestError(f"{where}: size {size!r} is not WxH") from None
        count = 0
        if frames != "-":
            if not frames.isdigit() or int(frames) < 1:
                raise ManifestError(f"{where}: frame count {frames!r} is not a positive number")
            count = int(frames)
        if kind in ("image", "anim") and not (width > 0 and height > 0):
            raise ManifestError(f"{where}: pictures need a size")
        if (kind == "anim") != (count > 0):
            raise ManifestError(f"{where}: animations, and only they, have a frame count")
        entries.append(Entry(name, kind, width, height, count, status,
                             fields[5] if len(fields) > 5 else "", number))
    return entries


def load(path=MANIFEST):
    with open(path, encoding="utf-8") as f:
        return parse(f.read(), path)
