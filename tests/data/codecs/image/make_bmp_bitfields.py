#!/usr/bin/python3
"""Writes the bit-field BMP fixtures: a 24 x 16 part of a real photograph
(grace_hopper.jpg of Debian's python-matplotlib-data, the red and blue
flag with a white star) as
  bitfields_ref.bmp      the 24-bit original, written by Pillow;
  bitfields_565.bmp      16 bits, masks F800 07E0 001F behind a 40-byte header;
  bitfields_444.bmp      16 bits, masks 0F00 00F0 000F behind a 40-byte header;
  bitfields_32_v4.bmp    32 bits, masks 0000FF00 00FF0000 FF000000 inside a
                         108-byte header (blue in the top byte).
Each channel keeps the top bits of the original under its mask.
  make_bmp_bitfields.py PHOTO OUTDIR
"""
import os
import struct
import sys
from PIL import Image

photo, outdir = sys.argv[1], sys.argv[2]
part = Image.open(photo).convert("RGB").crop((40, 330, 64, 346))
W, H = part.size
part.save(os.path.join(outdir, "bitfields_ref.bmp"))


def pack(value, mask):
    shift = (mask & -mask).bit_length() - 1
    width = (mask >> shift).bit_length()
    return (value >> (8 - width)) << shift if width <= 8 else value << shift


def write(name, bits, masks, header_size):
    rows = bytearray()
    for y in reversed(range(H)):
        row = bytearray()
        for x in range(W):
            r, g, b = part.getpixel((x, y))
            word = pack(r, masks[0]) | pack(g, masks[1]) | pack(b, masks[2])
            row += struct.pack("<H" if bits == 16 else "<I", word)
        row += b"\0" * (-len(row) % 4)
        rows += row
    table = struct.pack("<III", *masks)
    if header_size == 40:
        header = struct.pack("<IiiHHIIiiII", 40, W, H, 1, bits, 3, len(rows), 2835, 2835, 0, 0) + table
    else:
        header = struct.pack("<IiiHHIIiiII", header_size, W, H, 1, bits, 3, len(rows), 2835, 2835, 0, 0)
        header += table + b"\0" * (header_size - 52)
    offset = 14 + len(header)
    data = b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset) + header + rows
    with open(os.path.join(outdir, name), "wb") as f:
        f.write(data)


write("bitfields_565.bmp", 16, (0xF800, 0x07E0, 0x001F), 40)
write("bitfields_444.bmp", 16, (0x0F00, 0x00F0, 0x000F), 40)
write("bitfields_32_v4.bmp", 32, (0x0000FF00, 0x00FF0000, 0xFF000000), 108)
