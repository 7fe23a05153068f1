#!/bin/sh
# Synthesises every sound of the default level with sox and encodes it as mono Ogg Vorbis with
# oggenc: no recording goes in. Run from anywhere; the .ogg files are written beside this script
# and committed, so a build needs neither tool.
#   levels/default/sounds/make_sounds.sh
# Needs: sox, vorbis-tools (oggenc), python3.
set -eu
cd "$(dirname "$0")"
command -v sox >/dev/null && command -v oggenc >/dev/null || {
  echo "needs sox and oggenc: apt-get install sox vorbis-tools" >&2
  exit 1
}
RATE=22050
# Repeatable: the noise is seeded, and each file gets a fixed stream serial, so running the
# script again writes the same bytes.
SOX="sox -R"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# make NAME QUALITY SOX-ARGS...: synthesise with sox into a wav, then encode it.
# Every effect ends normalised to a peak of -1 dBFS (gain -n -1), so none clips and their
# loudness is set by the level's volumes.
make() {
  name=$1 q=$2
  shift 2
  $SOX -n -r $RATE -c 1 -b 16 "$tmp/$name.wav" "$@"
  oggenc -Q -q "$q" -s 1 --resample $RATE -o "$name.ogg" "$tmp/$name.wav"
}

# A soft "fwip": a short noise burst swept down by a band-pass, quick fade.
make shot 0 synth 0.09 pinknoise band 2400 1200 fade q 0.005 0.09 0.07 gain -n -3
# A cloth "thup": a low sine thump under a short noise tick.
$SOX -n -r $RATE -c 1 -b 16 "$tmp/thump.wav" synth 0.12 sine 190-90 fade q 0.002 0.12 0.1
$SOX -n -r $RATE -c 1 -b 16 "$tmp/tick.wav" synth 0.12 whitenoise lowpass 3000 fade q 0.001 0.04 0.035 gain -8
$SOX -m "$tmp/thump.wav" "$tmp/tick.wav" "$tmp/hit.wav" gain -n -2
oggenc -Q -q 0 -s 1 -o hit.ogg "$tmp/hit.wav"
# A bright rising arpeggio (C E G C) for a closet full of garments.
for n in 0:3 1:7 2:10 3:15; do
  i=${n%%:*} st=${n#*:}
  $SOX -n -r $RATE -c 1 -b 16 "$tmp/f$i.wav" synth 0.16 triangle "%$st" fade q 0.005 0.16 0.1 \
    pad "$(echo "$i * 0.07" | bc)"
done
$SOX -m "$tmp/f0.wav" "$tmp/f1.wav" "$tmp/f2.wav" "$tmp/f3.wav" "$tmp/fill.wav" gain -n -1
oggenc -Q -q 0 -s 1 -o fill.ogg "$tmp/fill.wav"
# A springy "boing" for a closet hopping into the troop.
make join 0 synth 0.22 sine 330-660 synth 0.22 sine amod 18 40 fade q 0.005 0.22 0.12 gain -n -2
# A shimmering chord sweep through a gate.
make gate 0 synth 0.35 sine 523 sine 659 sine 784 tremolo 14 40 fade h 0.01 0.35 0.25 gain -n -2
# A crunch: low noise with a falling square, for a hazard taking a closet away.
$SOX -n -r $RATE -c 1 -b 16 "$tmp/crunch.wav" synth 0.3 brownnoise lowpass 900 fade q 0.002 0.3 0.25
$SOX -n -r $RATE -c 1 -b 16 "$tmp/drop.wav" synth 0.3 square 220-70 gain -3 lowpass 1200 fade q 0.002 0.3 0.2 gain -6
$SOX -m "$tmp/crunch.wav" "$tmp/drop.wav" "$tmp/hazard.wav" gain -n -2
oggenc -Q -q 0 -s 1 -o hazard.ogg "$tmp/hazard.wav"
# A zip and a clack: a suitcase snapping shut.
$SOX -n -r $RATE -c 1 -b 16 "$tmp/zip.wav" synth 0.18 whitenoise band 3500 800 tremolo 60 90 fade q 0.005 0.18 0.02
$SOX -n -r $RATE -c 1 -b 16 "$tmp/clack.wav" synth 0.08 sine 700-300 fade q 0.001 0.08 0.07 pad 0.18
$SOX "$tmp/zip.wav" "$tmp/zip_long.wav" pad 0 0.08
$SOX -m "$tmp/zip_long.wav" "$tmp/clack.wav" "$tmp/suitcase.wav" gain -n -1
oggenc -Q -q 0 -s 1 -o suitcase.ogg "$tmp/suitcase.wav"
# The iron's steam hiss: one second of soft high noise that loops while the iron presses. Its
# tremolo makes whole cycles in the second, so the loop's seam does not pulse.
$SOX -n -r $RATE -c 1 -b 16 "$tmp/iron.wav" synth 1.0 pinknoise gain -3 highpass 2500 lowpass 7000 \
  tremolo 5 20 gain -n -6
oggenc -Q -q 0 -s 1 -o iron.ogg "$tmp/iron.wav"
# A wooden "tock" and a little bell: a garment hung on a rack.
$SOX -n -r $RATE -c 1 -b 16 "$tmp/tock.wav" synth 0.15 sine 900-500 fade q 0.001 0.15 0.13
$SOX -n -r $RATE -c 1 -b 16 "$tmp/bell.wav" synth 0.3 sine 1568 sine 2349 fade q 0.002 0.3 0.28 gain -10
$SOX -m "$tmp/tock.wav" "$tmp/bell.wav" "$tmp/hang.wav" gain -n -2
oggenc -Q -q 0 -s 1 -o hang.ogg "$tmp/hang.wav"
# A short fanfare: C E G then a held C chord.
for n in 0:3 1:7 2:10; do
  i=${n%%:*} st=${n#*:}
  $SOX -n -r $RATE -c 1 -b 16 "$tmp/s$i.wav" synth 0.14 square "%$st" gain -6 lowpass 3000 fade q 0.005 0.14 0.05 pad "$(echo "$i * 0.14" | bc)"
done
$SOX -n -r $RATE -c 1 -b 16 "$tmp/s3.wav" synth 0.8 square %15 square %10 square %7 gain -6 lowpass 2500 fade q 0.005 0.8 0.5 pad 0.42
$SOX -m "$tmp/s0.wav" "$tmp/s1.wav" "$tmp/s2.wav" "$tmp/s3.wav" "$tmp/success.wav" gain -n -2
oggenc -Q -q 0 -s 1 -o success.ogg "$tmp/success.wav"
# A falling "wah-wah": three descending notes, the last one bending down.
for n in 0:7:7 1:6:6 2:5:0; do
  i=${n%%:*} rest=${n#*:} a=${rest%%:*} b=${rest#*:}
  len=0.25; [ "$i" = 2 ] && len=0.6
  $SOX -n -r $RATE -c 1 -b 16 "$tmp/x$i.wav" synth $len sawtooth "%$a-%$b" gain -6 lowpass 1400 tremolo 6 30 fade q 0.01 $len 0.1 pad "$(echo "$i * 0.27" | bc)"
done
$SOX -m "$tmp/x0.wav" "$tmp/x1.wav" "$tmp/x2.wav" "$tmp/failure.wav" gain -n -2
oggenc -Q -q 0 -s 1 -o failure.ogg "$tmp/failure.wav"

# A "go": two quick rising blips, for the first steer.
$SOX -n -r $RATE -c 1 -b 16 "$tmp/go1.wav" synth 0.07 triangle %14 fade q 0.003 0.07 0.03
$SOX -n -r $RATE -c 1 -b 16 "$tmp/go2.wav" synth 0.16 triangle %21 synth 0.16 sine amod 24 30 fade q 0.003 0.16 0.12 pad 0.07
$SOX -m "$tmp/go1.wav" "$tmp/go2.wav" "$tmp/go.wav" gain -n -2
oggenc -Q -q 0 -s 1 -o go.ogg "$tmp/go.wav"

# The music loop: 30 s composed by make_music.py as a score of notes (5 KB), which the game
# renders at load (it tells how the loop's ends meet).
python3 make_music.py music.json

for f in *.ogg; do
  printf '%-12s %s s\n' "$f" "$(sox --i -D "$f")"
done
