#!/bin/sh
# Makes the media fixtures with independent tools (Debian's sox and lame):
# a two-second 440 Hz tone as an 8 kHz, 8-bit mono wave file, and the same
# tone as a 16 kbit/s MP3 with ID3v1 and ID3v2 tags.
set -e
cd "$(dirname "$0")"
sox -n -r 8000 -c 1 -b 8 -e unsigned-integer tone.wav synth 2 sine 440 vol 0.5
lame --quiet -b 16 -m m --tt "Tone" --ta "Duopan" --tl "Fixtures" --ty 2026 --add-id3v2 tone.wav tone.mp3
