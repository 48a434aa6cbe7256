#!/usr/bin/python3
# Makes the photo_*.jpg fixtures: parts of a real photograph (the portrait
# grace_hopper.jpg of Debian's python-matplotlib-data, under
# /usr/share/matplotlib/mpl-data/sample_data/) encoded by cjpeg with the
# samplings and qualities cameras and editors use. The parts hold what
# shows a decoder's rounding: saturated red and blue cloth, a near-black
# uniform, bright ribbons, skin.
#   make_jpeg_photos.py PHOTO OUTDIR
import os
import subprocess
import sys
from PIL import Image

photo, outdir = sys.argv[1], sys.argv[2]
im = Image.open(photo).convert("RGB")
parts = [
    # name, box, cjpeg arguments
    ("flag", (0, 40, 112, 152), ["-quality", "90", "-sample", "2x2"]),
    ("ribbons", (300, 470, 420, 560), ["-quality", "95", "-sample", "1x1"]),
    ("face", (170, 150, 259, 229), ["-quality", "75", "-sample", "2x1"]),
    ("uniform", (40, 470, 160, 600), ["-quality", "85", "-optimize"]),
    ("whole", None, ["-quality", "80", "-restart", "2"]),
]
for name, box, args in parts:
    part = im.crop(box) if box else im.resize((128, 150), Image.LANCZOS)
    ppm = os.path.join(outdir, name + ".ppm")
    part.save(ppm)
    subprocess.run(["cjpeg", *args, "-outfile", os.path.join(outdir, "photo_" + name + ".jpg"), ppm], check=True)
    os.remove(ppm)
