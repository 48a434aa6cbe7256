#!/usr/bin/python3
"""Writes the BMP fixtures of the image codec tests, independently of the
codec: each picture follows the pattern that bmp_reader_test.cpp checks.

Indexed pictures: index(x, y) = (7x + 3y) mod colours, with x from the
left and y from the top; the 8-bit ones use (x // 4 + 3y) mod 256 for the
first 8 columns so that run-length coding meets runs and literals.
Palette entry i: red 5i, green 11i, blue 255 - i (mod 256).
True-colour pictures: red 40x, green 60y, blue 25(x + y) (mod 256).
"""
import struct

W, H = 13, 5


def index_at(x, y, colours):
    if colours == 256 and x < 8:
        return (x // 4 + 3 * y) % 256
    return (7 * x + 3 * y) % colours


def rgb_at(x, y):
    return (40 * x) % 256, (60 * y) % 256, (25 * (x + y)) % 256


def palette(colours):
    return b"".join(struct.pack("<BBBB", (255 - i) % 256, (11 * i) % 256, (5 * i) % 256, 0)
                    for i in range(colours))


def pack_row(y, bits):
    if bits in (24, 32):
        out = bytearray()
        for x in range(W):
            r, g, b = rgb_at(x, y)
            out += bytes([b, g, r]) + (b"\0" if bits == 32 else b"")
    else:
        colours = 1 << bits
        acc, n, out = 0, 0, bytearray()
        for x in range(W):
            acc = (acc << bits) | index_at(x, y, colours)
            n += bits
            if n == 8:
                out.append(acc)
                acc, n = 0, 0
        if n:
            out.append(acc << (8 - n))
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def rle8_row(y):
    row = [index_at(x, y, 256) for x in range(W)]
    out, x = bytearray(), 0
    while x < W:
        run = 1
        while x + run < W and row[x + run] == row[x] and run < 255:
            run += 1
        if run >= 2:
            out += bytes([run, row[x]])
            x += run
            continue
        lit = x
        while lit < W and (lit + 1 >= W or row[lit + 1] != row[lit]):
            lit += 1
        n = lit - x
        if n >= 3:
            out += bytes([0, n]) + bytes(row[x:lit]) + (b"\0" if n % 2 else b"")
        else:
            out += b"".join(bytes([1, v]) for v in row[x:lit])
        x = lit
    return bytes(out) + b"\0\0"


def bmp(bits, top_down=False, rle=False):
    colours = 1 << bits if bits <= 8 else 0
    if rle:
        data = b"".join(rle8_row(y) for y in reversed(range(H))) + b"\0\1"
    else:
        rows = [pack_row(y, bits) for y in range(H)]
        data = b"".join(rows if top_down else reversed(rows))
    pal = palette(colours)
    offset = 14 + 40 + len(pal)
    info = struct.pack("<IiiHHIIiiII", 40, W, -H if top_down else H, 1, bits, 1 if rle else 0,
                       len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + pal + data


def main():
    for bits in (1, 4, 8, 24, 32):
        for top_down in (False, True):
            name = "bits%d_%s.bmp" % (bits, "td" if top_down else "bu")
            with open(name, "wb") as f:
                f.write(bmp(bits, top_down))
    with open("rle8.bmp", "wb") as f:
        f.write(bmp(8, rle=True))


if __name__ == "__main__":
    main()
