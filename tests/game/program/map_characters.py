"""Gives characters that the X server's keyboard map lacks a key of their own.

  map_characters.py <text>

Every character of the text beyond ASCII is bound to a key that has no symbol yet. A tool
that types a character the map lacks binds a spare key for the moment and takes it back at
once; a program that reads the key press after that reads another character. With the map
set up first, typing uses the keys found in it and the map no longer changes while typing.
The server forgets the map when its last client leaves: run this while the program runs.
"""
import sys

from Xlib import display


def keysym(character):
    code = ord(character)
    return code if code < 0x100 else 0x01000000 + code


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    dpy = display.Display()
    first = dpy.display.info.min_keycode
    count = dpy.display.info.max_keycode - first + 1
    mapping = dpy.get_keyboard_mapping(first, count)
    present = {sym for syms in mapping for sym in syms}
    wanted = [c for c in dict.fromkeys(argv[1]) if ord(c) > 0x7F and keysym(c) not in present]
    free = [first + i for i, syms in enumerate(mapping) if not any(syms)]
    if len(free) < len(wanted):
        print(f"only {len(free)} free keys for {len(wanted)} characters")
        return 1
    width = len(mapping[0])
    for key, character in zip(free, wanted):
        dpy.change_keyboard_mapping(key, [[keysym(character)] * width])
    dpy.sync()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
