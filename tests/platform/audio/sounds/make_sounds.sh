#!/usr/bin/env bash
# The sound set the decoding paths are compared on, made by the tools a designer would use:
# sox for the tones, oggenc and vorbiscomment (Debian's sox and vorbis-tools) for the files.
# Mono and stereo at 22.05, 44.1 and 96 kHz, and a comment header of 100 KB (cover art).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sox -n -b 16 -r 22050 -c 1 "$work/m22.wav" synth 0.3 sine 300
sox -n -b 16 -r 44100 -c 2 "$work/s44.wav" synth 0.4 sine 440 sine 660
sox -n -b 16 -r 96000 -c 2 "$work/s96.wav" synth 0.2 sine 500 sine 250
oggenc -Q -q 0 "$work/m22.wav" -o mono22.ogg
oggenc -Q -q 2 "$work/s44.wav" -o stereo44.ogg
oggenc -Q -q 6 "$work/s96.wav" -o stereo96.ogg
python3 -c "import base64, random; random.seed(1); print('METADATA_BLOCK_PICTURE=' + base64.b64encode(bytes(random.getrandbits(8) for _ in range(75000))).decode())" > "$work/cover.txt"
vorbiscomment -w -c "$work/cover.txt" mono22.ogg cover_art.ogg
