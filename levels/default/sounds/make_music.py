#!/usr/bin/env python3
"""Composes the level's music loop and writes it as a raw mono wav (16-bit) at RATE.

    make_music.py OUT.wav RATE

Sixteen bars at 128 bpm (30 s) over C Am F G | C Am F G | F G Em Am | Dm G C G: a bass on
the beats, a soft kick, chords struck on the off-beats, a shaker on the off-eighths and a
lead that enters in the second half. The voices are plain waveforms, which Vorbis keeps in
few bytes at a low rate. sox makes each note's timbre; this script places the
notes and shapes them.

The loop has no seam: the piece is rendered with room for the last notes' tails, and what
rings past the end is added onto the start, as the previous time round would have left it.
So the file is one period of a piece that never stops, and its last sample leads into its
first as any two neighbouring samples do. Nothing is filtered after that fold (a filter
started at the file's first sample would be a seam of its own).

Vorbis codes a file's first and last blocks without a neighbour, and where the music is loud
there the decoded ends no longer meet: a click at every turn. So the period is turned to start
a few milliseconds before the first downbeat, at the quietest moment of the last half beat.
"""
import array
import os
import subprocess
import sys
import tempfile

BPM = 128
BARS = 16
TAIL = 2.0  # seconds of room past the end for ringing notes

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


def freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


class Synth:
    """Each distinct note is rendered by sox once, as float samples."""

    def __init__(self, rate, tmp):
        self.rate, self.tmp, self.cache = rate, tmp, {}

    def sox(self, key, seconds, *effects):
        if key in self.cache:
            return self.cache[key]
        path = os.path.join(self.tmp, "note.f32")
        subprocess.run(["sox", "-R", "-n", "-r", str(self.rate), "-c", "1", "-b", "32", "-e", "floating-point",
                        "-t", "raw", path, "synth", str(seconds), *effects], check=True)
        samples = array.array("f")
        with open(path, "rb") as f:
            samples.frombytes(f.read())
        self.cache[key] = samples
        return samples

    def bass(self, midi):
        return self.sox(("bass", midi), 0.9, "triangle", "%.3f" % freq(midi), "gain", "-3", "lowpass", "700")

    def kick(self):
        return self.sox(("kick",), 0.25, "sine", "150-50")

    def pluck(self, midi):
        return self.sox(("pluck", midi), 0.7, "triangle", "%.3f" % freq(midi))

    def hat(self):
        return self.sox(("hat",), 0.06, "whitenoise", "sinc", "2200-3600")

    def lead(self, midi):
        # A soft triangle with a slow tremolo, long enough for the longest note.
        return self.sox(("lead", midi), 2.2, "triangle", "%.3f" % freq(midi), "tremolo", "5", "12")


def envelope(n, rate, attack, decay, release, hold=None):
    """Attack, exponential decay, then a release ending in silence at n (or after hold s)."""
    import math
    end = n if hold is None else min(n, int((hold + release) * rate))
    rel_start = end - int(release * rate)
    out = array.array("f", bytes(4 * end))
    a = max(1, int(attack * rate))
    for i in range(end):
        g = min(1.0, i / a)
        if decay:
            g *= math.exp(-i / (decay * rate))
        if i >= rel_start:
            g *= (end - i) / (end - rel_start)
        out[i] = g
    return out


def main():
    out_path, rate = sys.argv[1], int(sys.argv[2])
    beat = 60.0 / BPM
    length = int(round(BARS * 4 * beat * rate))
    mix = array.array("f", bytes(4 * (length + int(TAIL * rate))))
    env_cache = {}

    def place(samples, at_beats, gain, env_key, *env_args, hold=None):
        key = (env_key, len(samples), hold)
        if key not in env_cache:
            env_cache[key] = envelope(len(samples), rate, *env_args, hold=hold)
        env = env_cache[key]
        start = int(round(at_beats * beat * rate))
        for i in range(len(env)):
            mix[start + i] += samples[i] * env[i] * gain

    with tempfile.TemporaryDirectory() as tmp:
        s = Synth(rate, tmp)
        for bar, name in enumerate(PROGRESSION):
            root, tones = CHORDS[name]
            b0 = bar * 4
            # Bass: root on 1, a push on the "and" of 2, the octave on 3, the fifth on 4.
            for at, note in ((0, root), (1.5, root), (2, root + 12), (3, root + 7)):
                place(s.bass(note), b0 + at, 0.55, "bass", 0.006, 0.35, 0.08)
            for at in (0, 2):
                place(s.kick(), b0 + at, 0.5, "kick", 0.002, 0.07, 0.03)
            for at in (0.5, 1.5, 2.5, 3.5):
                for t in tones:
                    place(s.pluck(t), b0 + at, 0.16, "pluck", 0.003, 0.3, 0.1)
            for i in range(8):
                place(s.hat(), b0 + i * 0.5 + 0.25, 0.05 if i % 2 else 0.035, "hat", 0.001, 0.02, 0.01)
        for bar, at, note, held in LEAD:
            place(s.lead(note), bar * 4 + at, 0.09, "lead", 0.02, 0, 0.12, hold=held * beat)

    # Fold what rings past the end onto the start.
    for i in range(len(mix) - length):
        mix[i] += mix[length + i]
    del mix[length:]
    # The quietest 10 ms of the last half beat, where the file begins and ends.
    half, win = int(beat * rate / 2), int(0.005 * rate)
    def loudness(i):
        return sum(mix[(i + k) % length] ** 2 for k in range(-win, win))
    cut = min(range(length - half, length), key=loudness)
    mix = mix[cut:] + mix[:cut]
    peak = max(abs(v) for v in mix)
    scale = 0.89 / peak  # -1 dBFS
    pcm = array.array("h", (int(round(v * scale * 32767)) for v in mix))
    import wave
    with wave.open(out_path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


if __name__ == "__main__":
    main()
