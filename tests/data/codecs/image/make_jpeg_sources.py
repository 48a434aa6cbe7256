#!/usr/bin/python3
# Makes the source_*.png fixtures of the JPEG writer's tests: parts of a
# real photograph (the portrait grace_hopper.jpg of Debian's
# python-matplotlib-data, under /usr/share/matplotlib/mpl-data/sample_data/)
# kept lossless, with what shows an encoder's rounding: saturated red and
# blue cloth, skin, and the whole picture scaled down. Sizes are no
# multiple of 16, so the edge MCUs repeat the last column and row.
#   make_jpeg_sources.py PHOTO OUTDIR
import os
import sys
from PIL import Image

photo, outdir = sys.argv[1], sys.argv[2]
im = Image.open(photo).convert("RGB")
parts = [
    ("flag", (10, 50, 67, 97)),
    ("face", (185, 155, 238, 205)),
    ("whole", None),
]
for name, box in parts:
    part = im.crop(box) if box else im.resize((57, 67), Image.LANCZOS)
    part.save(os.path.join(outdir, "source_" + name + ".png"), optimize=True)
