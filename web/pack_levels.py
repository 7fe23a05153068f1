#!/usr/bin/env python3
"""Packs the page's files (the level folder and the fonts) into index.data with its loader.

    pack_levels.py FILE_PACKAGER LEVEL_DIR STAGE_DIR OUT_DATA OUT_JS SRC@DST...

The level folder's JSON files are written into STAGE_DIR without their layout's spaces (the
loader reads the same values) and packed one after another by kind, so that gzip, which looks
back 32 KiB, finds each campaign level's UI and track in the one before it: the thirteen levels
then cost about as much as the two hand-made ones did. Scripts and the endless levels (made on
the page when first played) are left out. SRC@DST are further files, as file_packager takes them.
"""
import json
import os
import re
import shutil
import subprocess
import sys


def order(rel):
    # Level files, then each kind of part together, then everything else by name.
    name = os.path.basename(rel)
    kind = re.search(r"(_track|_ironing)?\.json$", name)
    return (0 if kind else 1, (kind.group(1) or "") if kind else "", rel)


def main():
    packager, level_dir, stage, out_data, out_js, *extra = sys.argv[1:]
    if os.path.isdir(stage):
        shutil.rmtree(stage)
    files = []
    for dirpath, dirnames, filenames in os.walk(level_dir):
        dirnames.sort()
        for name in filenames:
            if name.endswith((".py", ".sh")) or "endless" in name:
                continue
            src = os.path.join(dirpath, name)
            rel = os.path.relpath(src, level_dir)
            dst = os.path.join(stage, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if name.endswith(".json"):
                with open(src, encoding="utf-8") as f:
                    doc = json.load(f)
                with open(dst, "w", encoding="utf-8") as f:
                    json.dump(doc, f, separators=(",", ":"), ensure_ascii=False)
            else:
                shutil.copyfile(src, dst)
            files.append(rel)
    args = [f"{os.path.join(stage, rel)}@/levels/default/{rel}" for rel in sorted(files, key=order)]
    subprocess.run([sys.executable, packager, out_data, "--preload", *args, *extra, f"--js-output={out_js}"],
                   check=True, stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
