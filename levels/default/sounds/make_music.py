#!/usr/bin/env python3
"""Composes the level's music loop and writes it as a score the game renders at load.

    make_music.py OUT.json

Sixteen bars at 128 bpm (30 s) over C Am F G | C Am F G | F G Em Am | Dm G C G: a bass on
the beats, a soft kick, chords struck on the off-beats, a shaker on the off-eighths and a
lead that enters in the second half. The voices are plain waveforms (triangles, a swept sine,
filtered noise) with an attack, a decay and a release, which the game's synthesiser makes
from these few kilobytes of notes instead of a recording of tens.

The loop has no seam: the synthesiser adds what rings past the end onto the start, as the
previous time round would have left it, so its last sample leads into its first.
"""
import json
import sys

BPM = 128
BARS = 16

# Roots (MIDI) and chord tones of each bar.
CHORDS = {
    "C": (36, (60, 64, 67)),
    "Am": (45, (57, 60, 64)),
    "F": (41, (57, 60, 65)),
    "G": (43, (59, 62, 67)),
    "Em": (40, (59, 64, 67)),
    "Dm": (38, (57, 62, 65)),
}
PROGRESSION = "C Am F G C Am F G F G Em Am Dm G C G".split()

# The lead of bars 9-16: (bar, beat, MIDI note, beats held), C major pentatonic.
LEAD = [
    (8, 0, 72, 1.5), (8, 1.5, 74, 0.5), (8, 2, 76, 2),
    (9, 0, 74, 1.5), (9, 1.5, 71, 0.5), (9, 2, 67, 2),
    (10, 0, 71, 1), (10, 1, 74, 1), (10, 2, 79, 2),
    (11, 0, 76, 1.5), (11, 1.5, 74, 0.5), (11, 2, 72, 2),
    (12, 0, 74, 1.5), (12, 1.5, 72, 0.5), (12, 2, 69, 2),
    (13, 0, 71, 1), (13, 1, 74, 1), (13, 2, 79, 1.5), (13, 3.5, 77, 0.5),
    (14, 0, 76, 1.5), (14, 1.5, 74, 0.5), (14, 2, 72, 2),
    (15, 0, 74, 2), (15, 2, 71, 1), (15, 3, 67, 1),
]


def main():
    # Each voice's sound and envelope (attack, decay, release in seconds), then its notes as
    # [beat, MIDI note, beats held, accent], the trailing ones left off where they do not apply.
    voices = {
        # A triangle 3 dB down through a 700 Hz low-pass.
        "bass": {"wave": "triangle", "seconds": 0.9, "gain": round(0.55 * 10 ** (-3 / 20), 4), "lowpass": 700,
                 "attack": 0.006, "decay": 0.35, "release": 0.08, "notes": []},
        "kick": {"wave": "sine", "seconds": 0.25, "gain": 0.5, "hz": [150, 50],
                 "attack": 0.002, "decay": 0.07, "release": 0.03, "notes": []},
        "chords": {"wave": "triangle", "seconds": 0.7, "gain": 0.16,
                   "attack": 0.003, "decay": 0.3, "release": 0.1, "notes": []},
        "shaker": {"wave": "noise", "seconds": 0.06, "gain": 0.05, "band": [2200, 3600],
                   "attack": 0.001, "decay": 0.02, "release": 0.01, "notes": []},
        # A soft triangle with a slow tremolo, each note held for its beats.
        "lead": {"wave": "triangle", "seconds": 2.2, "gain": 0.09, "tremolo": [5, 0.12],
                 "attack": 0.02, "release": 0.12, "notes": []},
    }
    for bar, name in enumerate(PROGRESSION):
        root, tones = CHORDS[name]
        b0 = bar * 4
        # Bass: root on 1, a push on the "and" of 2, the octave on 3, the fifth on 4.
        for at, note in ((0, root), (1.5, root), (2, root + 12), (3, root + 7)):
            voices["bass"]["notes"].append([b0 + at, note])
        for at in (0, 2):
            voices["kick"]["notes"].append([b0 + at])
        for at in (0.5, 1.5, 2.5, 3.5):
            for t in tones:
                voices["chords"]["notes"].append([b0 + at, t])
        for i in range(8):
            voices["shaker"]["notes"].append([b0 + i * 0.5 + 0.25] + ([] if i % 2 else [0, 0, 0.7]))
    for bar, at, note, held in LEAD:
        voices["lead"]["notes"].append([bar * 4 + at, note, held])
    score = {"rate": 16000, "bpm": BPM, "beats": BARS * 4, "peak": 0.89, "voices": voices}
    # One voice a line, its notes on one line: short, and a diff shows which voice changed.
    lines = ['{"rate": %d, "bpm": %d, "beats": %d, "peak": %s, "voices": {' %
             (score["rate"], BPM, BARS * 4, score["peak"])]
    for i, (name, v) in enumerate(voices.items()):
        text = json.dumps(v, separators=(",", ":")).replace(".0,", ",").replace(".0]", "]")
        lines.append(' "%s": %s%s' % (name, text, "," if i + 1 < len(voices) else ""))
    lines.append("}}")
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
