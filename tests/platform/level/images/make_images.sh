#!/usr/bin/env bash
# An arithmetic-coded JPEG as a designer's tool writes one: cjpeg from Debian's
# libjpeg-turbo-progs, 16x16 red.
set -euo pipefail
cd "$(dirname "$0")"
printf 'P6\n16 16\n255\n' > /tmp/red_$$.ppm
python3 -c "import sys; sys.stdout.buffer.write(b'\xff\x00\x00' * 256)" >> /tmp/red_$$.ppm
cjpeg -arithmetic /tmp/red_$$.ppm > arithmetic.jpg
rm -f /tmp/red_$$.ppm
