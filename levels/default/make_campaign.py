#!/usr/bin/env python3
"""Writes the campaign: its generated levels (by the level generator) and campaign.json.

The campaign is the list below, in order: the hand-made levels where their difficulty fits,
and levels the generator makes from a seed, a length and a difficulty. Each generated level is
then an ordinary level file (campaign_NN.json with its track and ironing parts) to tune by hand
or in the level editor; running this again writes them anew from the list.

    python3 levels/default/make_campaign.py [--levelgen build/dev/apps/levelgen/levelgen]

The difficulties were set against the balance report (apps/balance): the newcomer's success
falls level by level from the first to the last; docs/balance.md shows the curve.
"""
import argparse
import json
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent

# (file, or the generator's seed, difficulty and length for "campaign_NN")
LEVELS = [
    ("level.json",),
    (2, 0.10, 480),
    (3, 0.20, 500),
    ("rush.json",),
    (5, 0.30, 520),
    (6, 0.40, 540),
    (7, 0.50, 560),
    (8, 0.58, 580),
    (9, 0.66, 600),
    (10, 0.74, 600),
    (11, 0.82, 620),
    (12, 0.90, 620),
    (13, 1.00, 640),
]
ENDLESS = {"difficulty": 1, "length": 640}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--levelgen", default=str(ROOT / "build/dev/apps/levelgen/levelgen"))
    args = parser.parse_args()
    files = []
    for number, entry in enumerate(LEVELS, start=1):
        if isinstance(entry[0], str):
            files.append(entry[0])
            continue
        seed, difficulty, length = entry
        name = f"campaign_{number:02d}"
        subprocess.run([args.levelgen, "--seed", str(seed), "--difficulty", str(difficulty), "--length", str(length),
                        "--name", name, "--folder", str(HERE)], check=True, stdout=subprocess.DEVNULL)
        files.append(name + ".json")
    doc = {"levels": files, "endless": ENDLESS}
    (HERE / "campaign.json").write_text(json.dumps(doc, indent=1) + "\n")
    print(f"wrote {HERE / 'campaign.json'}: {len(files)} levels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
