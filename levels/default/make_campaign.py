#!/usr/bin/env python3
"""Writes the campaign: its generated levels (by the level generator) and campaign.json.

The campaign is the list below, in order: the hand-made levels where their difficulty fits,
and levels the generator makes from a seed, a length and a difficulty. Each generated level is
then an ordinary level file (campaign_NN.json with its track and ironing parts) to tune by hand
or in the level editor; running this again writes them anew from the list.

    python3 levels/default/make_campaign.py [--levelgen build/dev/apps/levelgen/levelgen]

The difficulties were set against the balance report (apps/balance), and each generator seed
picked by tune_campaign.py: the newcomer's success falls level by level from the first to the
last; docs/balance.md shows the curve.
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
    ("rush.json",),
    (203, 0.15, 480),
    (4, 0.25, 500),
    (5, 0.35, 520),
    (506, 0.45, 540),
    (507, 0.55, 560),
    (708, 0.65, 580),
    (509, 0.75, 600),
    (710, 0.85, 620),
    (411, 0.92, 660),
    (512, 0.97, 680),
    (613, 1.00, 700),
]
ENDLESS = {"difficulty": 1, "length": 700}
# The screen a session starts on once the player has gone past level 1 (hand-made).
SELECT = "select.json"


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
    doc = {"levels": files, "endless": ENDLESS, "select": SELECT}
    (HERE / "campaign.json").write_text(json.dumps(doc, indent=1) + "\n")
    print(f"wrote {HERE / 'campaign.json'}: {len(files)} levels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
