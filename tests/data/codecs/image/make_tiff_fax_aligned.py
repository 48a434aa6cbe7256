#!/usr/bin/python3
# Makes two fax fixtures no common tool writes, with Pillow's pixels as
# their reference (red, green, blue a pixel, top row first):
#   tiff_fax_g4_bytes.tif  compression 14: T.6 rows each starting at a byte,
#                          no end-of-line codes;
#   tiff_fax_g3_ff.tif     a T.6 strip by tiffcp labelled compression 3; its
#                          data start 0xFF 0xFF (sixteen white rows, one V0
#                          code each).
# The first is coded here with vertical modes only (stripes drifting left,
# new ones entering at the right edge); the same codes without the byte
# padding form a compression 4 file that Pillow decodes, which checks the
# coding and gives the reference.
#   make_tiff_fax_aligned.py OUTDIR
import io
import os
import struct
import subprocess
import sys
from PIL import Image

outdir = sys.argv[1]
WIDTH, HEIGHT = 64, 40
VERTICAL = {0: "1", 1: "011", -1: "010", 2: "000011", -2: "000010", 3: "0000011", -3: "0000010"}


def stripes():
    """Each row's colour changes: black stripes entering at the right edge
    and drifting left 1-2 pixels a row, widened to 6 pixels first; a stripe
    at the left edge stays there."""
    rows, changes = [], []
    for y in range(HEIGHT):
        moved = []
        for k in range(0, len(changes), 2):
            left, right = changes[k], changes[k + 1]
            step = 1 + (k // 2 + y) % 2
            widen = 1 if right - left < 6 else 0
            if left - step - widen < 1:
                step = widen = 0
            moved += [left - step - widen, right - step]
        changes = moved
        if y % 9 == 2:
            changes += [WIDTH - 3, WIDTH - 1]
        rows.append(changes)
    return rows


def row_codes(changes, above):
    # Change i of a row pairs with change i of the row above, or with the
    # row's end for the two entering at the edge: always within 3 pixels.
    refs = above + [WIDTH] * (len(changes) - len(above))
    return "".join(VERTICAL[c - r] for c, r in zip(changes, refs)) + VERTICAL[0]


def tiff(data, compression):
    entries = [(256, 3, WIDTH), (257, 3, HEIGHT), (258, 3, 1), (259, 3, compression), (262, 3, 0),
               (273, 4, 8 + 2 + 12 * 9 + 4), (277, 3, 1), (278, 3, HEIGHT), (279, 4, len(data))]
    ifd = struct.pack("<H", len(entries))
    for tag, kind, value in entries:
        ifd += struct.pack("<HHII", tag, kind, 1, value)
    return b"II*\0" + struct.pack("<I", 8) + ifd + struct.pack("<I", 0) + data


def pack(bits):
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


rows = stripes()
codes = [row_codes(row, rows[y - 1] if y else []) for y, row in enumerate(rows)]
plain = Image.open(io.BytesIO(tiff(pack("".join(codes)), 4)))
pixels = plain.convert("RGB").tobytes()
expected = bytearray()
for changes in rows:
    black, at = False, 0
    for x in range(WIDTH):
        while at < len(changes) and changes[at] == x:
            black, at = not black, at + 1
        expected += b"\0\0\0" if black else b"\xff\xff\xff"
assert pixels == bytes(expected), "Pillow reads the rows as coded"
with open(os.path.join(outdir, "tiff_fax_g4_bytes.tif"), "wb") as out:
    out.write(tiff(b"".join(pack(c) for c in codes), 14))
with open(os.path.join(outdir, "tiff_fax_g4_bytes.rgb"), "wb") as out:
    out.write(pixels)

# Sixteen white rows above the stripes, coded by tiffcp, relabelled 3.
source = os.path.join(outdir, "stripes.tif")
packed = b""
for y in range(16 + HEIGHT):
    row = [0] * WIDTH if y < 16 else [pixels[3 * ((y - 16) * WIDTH + x)] == 0 for x in range(WIDTH)]
    packed += pack("".join("1" if black else "0" for black in row))
with open(source, "wb") as out:
    out.write(tiff(packed, 1).replace(struct.pack("<HHI", 257, 3, 1) + struct.pack("<I", HEIGHT),
                                      struct.pack("<HHI", 257, 3, 1) + struct.pack("<I", 16 + HEIGHT))
              .replace(struct.pack("<HHI", 278, 3, 1) + struct.pack("<I", HEIGHT),
                       struct.pack("<HHI", 278, 3, 1) + struct.pack("<I", 16 + HEIGHT)))
g4 = os.path.join(outdir, "tiff_fax_g3_ff.tif")
subprocess.run(["tiffcp", "-c", "g4", source, g4], check=True)
os.remove(source)
reference = Image.open(g4).convert("RGB").tobytes()
with open(g4, "rb") as f:
    file = bytearray(f.read())
count = struct.unpack_from("<H", file, struct.unpack_from("<I", file, 4)[0])[0]
for i in range(count):
    at = struct.unpack_from("<I", file, 4)[0] + 2 + 12 * i
    tag, kind, n, value = struct.unpack_from("<HHII", file, at)
    if tag == 259:
        struct.pack_into("<HHII", file, at, tag, kind, n, 3)
    if tag == 273:
        assert file[value:value + 2] == b"\xff\xff"
with open(g4, "wb") as out:
    out.write(file)
with open(os.path.join(outdir, "tiff_fax_g3_ff.rgb"), "wb") as out:
    out.write(reference)
