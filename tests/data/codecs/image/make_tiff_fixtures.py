#!/usr/bin/python3
# Makes the tiff_*.tif fixtures and their tiff_*.rgb references: a part of
# a real photograph (the portrait grace_hopper.jpg of Debian's
# python-matplotlib-data, under /usr/share/matplotlib/mpl-data/sample_data/)
# written by ImageMagick's convert and by libtiff's tiffcp in the
# compressions, colour forms, byte orders and strip layouts files come in.
# Each reference is the picture as Pillow decodes it: red, green, blue a
# pixel, top row first.
#   make_tiff_fixtures.py PHOTO OUTDIR
import os
import subprocess
import sys
from PIL import Image

photo, outdir = sys.argv[1], sys.argv[2]
part = Image.open(photo).convert("RGB").crop((150, 140, 190, 170))  # 40 × 30, the face
source = os.path.join(outdir, "part.png")
part.save(source)


def convert(name, *args):
    subprocess.run(["convert", source, *args, os.path.join(outdir, name)], check=True)


def tiffcp(name, source_name, *args):
    subprocess.run(["tiffcp", *args, os.path.join(outdir, source_name), os.path.join(outdir, name)], check=True)


convert("tiff_rgb_none.tif", "-compress", "none")
convert("tiff_rgb_lzw.tif", "-compress", "lzw", "-define", "tiff:predictor=1", "-define", "tiff:rows-per-strip=8")
convert("tiff_grey_lzw.tif", "-colorspace", "gray", "-compress", "lzw")
convert("tiff_grey_white_none.tif", "-colorspace", "gray", "-compress", "none",
        "-define", "quantum:polarity=min-is-white")
convert("tiff_palette_packbits.tif", "-colors", "60", "-type", "palette", "-compress", "rle")
convert("tiff_palette16_none.tif", "-colors", "16", "-type", "palette", "-depth", "4", "-compress", "none")
convert("tiff_bilevel_black_none.tif", "-monochrome", "-depth", "1", "-compress", "none")
convert("tiff_bilevel_white_packbits.tif", "-monochrome", "-depth", "1", "-compress", "rle",
        "-define", "quantum:polarity=min-is-white")
tiffcp("tiff_rgb_lzw_predictor.tif", "tiff_rgb_none.tif", "-c", "lzw:2", "-r", "7")
tiffcp("tiff_rgb_packbits_be.tif", "tiff_rgb_none.tif", "-B", "-c", "packbits", "-r", "5")
tiffcp("tiff_grey_lzw_predictor_be.tif", "tiff_grey_lzw.tif", "-B", "-c", "lzw:2", "-r", "4")
tiffcp("tiff_palette_lzw.tif", "tiff_palette_packbits.tif", "-c", "lzw", "-r", "9")

# Fax codings of one wider bilevel part, by tiffcp, and in modified
# Huffman, which tiffcp does not write, by Pillow's libtiff (thresholded, so that runs are long
# enough for make-up codes), all with one reference.
fax_source = os.path.join(outdir, "fax.tif")
subprocess.run(["convert", photo, "-crop", "160x48+60+100", "-threshold", "45%", "-depth", "1",
                "-define", "quantum:polarity=min-is-white", "-compress", "none", fax_source], check=True)
tiffcp("tiff_fax_g3_1d.tif", "fax.tif", "-c", "g3:1d")
tiffcp("tiff_fax_g3_2d.tif", "fax.tif", "-c", "g3:2d:fill", "-r", "16")
tiffcp("tiff_fax_g4.tif", "fax.tif", "-c", "g4")
tiffcp("tiff_fax_g4_lsb.tif", "fax.tif", "-c", "g4", "-f", "lsb2msb")
Image.open(fax_source).save(os.path.join(outdir, "tiff_fax_mh.tif"), compression="tiff_ccitt")  # by Pillow
fax = Image.open(fax_source).convert("RGB").tobytes()
for name in ("tiff_fax_mh.tif", "tiff_fax_g3_1d.tif", "tiff_fax_g3_2d.tif", "tiff_fax_g4.tif", "tiff_fax_g4_lsb.tif"):
    assert Image.open(os.path.join(outdir, name)).convert("RGB").tobytes() == fax, name
with open(os.path.join(outdir, "tiff_fax.rgb"), "wb") as out:
    out.write(fax)
os.remove(fax_source)
os.remove(source)

for name in sorted(os.listdir(outdir)):
    if name.startswith("tiff_") and name.endswith(".tif") and not name.startswith("tiff_fax"):
        rgb = Image.open(os.path.join(outdir, name)).convert("RGB").tobytes()
        with open(os.path.join(outdir, name[:-4] + ".rgb"), "wb") as out:
            out.write(rgb)
