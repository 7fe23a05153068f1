#!/usr/bin/env python3
"""Picks the generator seed of each generated campaign level against the balance report.

For each generated level of make_campaign.py's table it makes a few candidate levels (the same
difficulty and length, other generator seeds), lets the newcomer model play each over the given
game seeds, and prints the table with, per level, the candidate whose newcomer success lies
nearest the curve: from about 90% after the hand-made levels down to 60% at the last. Paste the
table into make_campaign.py and run that.

    python3 levels/default/tune_campaign.py [--candidates 6] [--seeds 100] [-j N]

Needs build/dev/apps/levelgen/levelgen and build/dev/apps/balance/balance (./test builds them).
"""
import argparse
import re
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
sys.path.insert(0, str(HERE))
import make_campaign  # noqa: E402


def newcomer_success(levelgen, balance, seed, difficulty, length, seeds, jobs):
    name = "tune_candidate"
    subprocess.run([levelgen, "--seed", str(seed), "--difficulty", str(difficulty), "--length", str(length),
                    "--name", name, "--folder", str(HERE)], check=True, stdout=subprocess.DEVNULL)
    try:
        out = subprocess.run([balance, "--level", str(HERE / f"{name}.json"), "--model", "newcomer", "--seeds",
                              str(seeds), "-j", str(jobs), "--out", "/dev/null"],
                             check=True, capture_output=True, text=True).stdout
    finally:
        for f in [HERE / f"{name}.json", HERE / "parts" / f"{name}_track.json", HERE / "parts" / f"{name}_ironing.json"]:
            f.unlink(missing_ok=True)
    return float(re.search(r"newcomer: success ([0-9.]+)%", out).group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--candidates", type=int, default=6)
    parser.add_argument("--seeds", type=int, default=100)
    parser.add_argument("-j", type=int, default=4)
    parser.add_argument("--levelgen", default=str(ROOT / "build/dev/apps/levelgen/levelgen"))
    parser.add_argument("--balance", default=str(ROOT / "build/dev/apps/balance/balance"))
    args = parser.parse_args()
    generated = [i for i, e in enumerate(make_campaign.LEVELS) if not isinstance(e[0], str)]
    first, last = generated[0], generated[-1]
    rows = []
    for i, entry in enumerate(make_campaign.LEVELS):
        if isinstance(entry[0], str):
            rows.append(f"    ({entry[0]!r},),")
            continue
        _, difficulty, length = entry
        target = 90 - 30 * (i - first) / max(1, last - first)
        best = None
        for k in range(args.candidates):
            seed = i + 1 + 100 * k
            got = newcomer_success(args.levelgen, args.balance, seed, difficulty, length, args.seeds, args.j)
            print(f"level {i + 1}: seed {seed} -> {got:.1f}% (aim {target:.0f}%)", file=sys.stderr)
            if best is None or abs(got - target) < abs(best[1] - target):
                best = (seed, got)
        rows.append(f"    ({best[0]}, {difficulty:.2f}, {length}),  # newcomer {best[1]:.0f}%")
    print("LEVELS = [\n" + "\n".join(rows) + "\n]")
    return 0


if __name__ == "__main__":
    sys.exit(main())
