#!/usr/bin/env python3
"""Prints the code points the page's fonts must keep, one U+XXXX a line: printable ASCII (the
game formats counts and figures at run time) and every other character of the level files'
strings that the label atlas can draw (it bakes U+0020..U+00FF).

usage: font_glyphs.py LEVEL_DIR OUT_FILE
"""
import json
import pathlib
import sys

ATLAS_FIRST, ATLAS_LAST = 0x20, 0xFF


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)


def main():
    level_dir, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    points = set(range(0x20, 0x7F))
    for f in sorted(level_dir.rglob("*.json")):
        for s in strings(json.loads(f.read_text(encoding="utf-8"))):
            points.update(ord(c) for c in s if ATLAS_FIRST <= ord(c) <= ATLAS_LAST)
    text = "".join(f"U+{p:04X}\n" for p in sorted(points))
    # Unchanged contents keep the file's time, so the fonts are not subset again for nothing.
    if not out.exists() or out.read_text() != text:
        out.write_text(text)


if __name__ == "__main__":
    main()
