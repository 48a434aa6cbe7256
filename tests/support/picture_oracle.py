"""PNG and GIF files written field by field, decoded by Pillow as the
independent reference for the picture readers' tests and benchmarks.

  picture_oracle.py png OUT key=value ...
      w, h, type (0 2 3 4 6), depth, interlace (0 1), filters (a string of
      filter types used row after row, e.g. "01234"), idats (chunks the
      image data are split into), trns (1: a tRNS of every palette entry's
      alpha), bkgd (1: a bKGD chunk), text (1: a tEXt chunk holding
      "IDAT" before the image data), seed.
  picture_oracle.py gif OUT key=value ...
      w, h, version (87a 89a), bits (table size 2^bits), table (global,
      local, both), interlace (0 1), transparent (an index, or -1), black
      (an index whose colour is pure black, or -1), seed.
  picture_oracle.py decode IN
      reads a PNG written by the system: every chunk's CRC checked
      (Pillow's verify), the joined IDAT data inflated by zlib (so the
      Adler-32 and the end of the stream are checked), then decoded.
  picture_oracle.py tifflzw OUT w h [flat]
      writes an 8-bit grey TIFF with LZW strips (Pillow's libtiff); flat
      makes every pixel 0, so the strings grow as long as LZW allows.

  picture_oracle.py bmp SOURCE OUT [palette]
      writes any picture Pillow reads as a BMP: 24 bits, or with palette
      8 bits through an adaptive palette of 256 colours.
  picture_oracle.py pixels FILE [mirror] [turns=N]
      decodes FILE; mirror flips it left to right, then it is turned N
      quarter turns clockwise.

decode prints "W H MODE FILTERS" (Pillow's mode, the filter types the
rows use, e.g. "014") and the pixels as hex red, green,
blue, top row first; it fails on any fault it finds.
png, gif and pixels print "W H" and then the expected pixels, top row first, as
hex red, green, blue, after the rules of the
document image: 16-bit samples keep their high byte; palette entries are
blended toward white by their alpha (c + 255 - alpha when c < alpha, else
255); alpha is flattened onto bKGD (8-bit colour only) or white; a GIF's
transparent pure black becomes 248, 248, 248. tifflzw prints the strips
joined, as hex, and then the pixels as hex.
"""
import io
import random
import struct
import sys
import zlib

from PIL import Image

ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(name, data):
    return struct.pack(">I", len(data)) + name + data + struct.pack(">I", zlib.crc32(name + data))


def pack_row(pixels, depth):
    """Samples of one row as PNG stores them."""
    samples = [s for p in pixels for s in p]
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc, bits = acc << depth | s, bits + depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filter_row(kind, row, prior, bpp):
    left = bytes(bpp) + row[:-bpp] if len(row) > bpp else bytes(len(row))
    left = left[: len(row)]
    upleft = (bytes(bpp) + prior[:-bpp])[: len(row)]
    if kind == 0:
        body = row
    elif kind == 1:
        body = bytes((x - a) & 255 for x, a in zip(row, left))
    elif kind == 2:
        body = bytes((x - b) & 255 for x, b in zip(row, prior))
    elif kind == 3:
        body = bytes((x - ((a + b) >> 1)) & 255 for x, a, b in zip(row, left, prior))
    else:
        body = bytes((x - paeth(a, b, c)) & 255 for x, a, b, c in zip(row, left, prior, upleft))
    return bytes([kind]) + body


def png_bytes(width, height, ctype, depth, pixels, interlace=0, filters="0", idats=1,
              palette=None, trns=None, bkgd=None, text=False):
    """A PNG file of `pixels` (rows of sample tuples); filters are used row after row."""
    bpp = max(1, depth * CHANNELS[ctype] // 8)
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    raw, n = bytearray(), 0
    for x0, y0, dx, dy in passes:
        sub = [row[x0::dx] for row in pixels[y0::dy]]
        if not sub or not sub[0]:
            continue
        prior = bytes(len(pack_row(sub[0], depth)))
        for row in sub:
            packed = pack_row(row, depth)
            raw += filter_row(int(filters[n % len(filters)]), packed, prior, bpp)
            prior, n = packed, n + 1
    stream = zlib.compress(bytes(raw), 9)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, ctype, 0, 0, interlace))
    if palette:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns:
        out += chunk(b"tRNS", bytes(trns))
    if bkgd:
        out += chunk(b"bKGD", struct.pack(">HHH", *bkgd))
    if text:
        out += chunk(b"tEXt", b"Comment\0IDAT\0\0\0\x10IDATxxxx")
    step = -(-len(stream) // idats)
    for at in range(0, len(stream), step):
        out += chunk(b"IDAT", stream[at:at + step])
    return out + chunk(b"IEND", b"")


def flatten(rows, background):
    """RGBA rows flattened as the document image does, top row first."""
    out, halo = [], False
    for row in rows:
        for x, (r, g, b, a) in enumerate(row):
            light = r + g + b > 750
            if x == 1:
                halo = light and a < 20
            through = 255 - a
            if through > 32:
                out.append(tuple(c * a // 256 + k * through // 256 for c, k in zip((r, g, b), background)))
            elif a > 240 and halo and light:
                out.append((0, 0, 0))
            else:
                out.append((r, g, b))
    return out


def expected_png(data, ctype, depth, bkgd):
    im = Image.open(io.BytesIO(data))
    im.load()
    w, h = im.size
    if ctype == 3:
        pal = im.getpalette()
        alpha = im.info.get("transparency", b"")
        alpha = alpha if isinstance(alpha, bytes) else b""
        out = []
        for i in im.getdata():
            c = pal[3 * i:3 * i + 3]
            a = alpha[i] if i < len(alpha) else 255
            out.append(tuple(v + 255 - a if v < a else 255 for v in c))
        return w, h, out
    if ctype == 0:
        values = list(im.getdata())
        if im.mode == "I":
            values = [v >> 8 for v in values]
        return w, h, [(v, v, v) for v in values]
    if ctype == 2:
        return w, h, list(im.convert("RGB").getdata())
    background = (255, 255, 255)
    if bkgd and depth == 8 and ctype == 6:
        background = tuple(v & 255 for v in bkgd)
    pixels = list(im.getdata())
    if im.mode == "LA":
        pixels = [(g, g, g, a) for g, a in pixels]
    rows = [pixels[y * w:(y + 1) * w] for y in range(h)]
    return w, h, flatten(rows, background)


def sample_pixels(rng, width, height, ctype, depth):
    top = (1 << depth) - 1
    light = [top, top - (top >> 6), top]  # near white at any depth
    alphas = [0, 5, 15, 100, 222, 230, 245, 255]

    def pixel(x, y):
        if ctype in (4, 6):
            colour = light if rng.random() < 0.3 else [rng.randint(0, top) for _ in range(3)]
            a = rng.choice(alphas) * top // 255
            return (colour[0], a) if ctype == 4 else tuple(colour) + (a,)
        return tuple(rng.randint(0, top) for _ in range(CHANNELS[ctype]))

    return [[pixel(x, y) for x in range(width)] for y in range(height)]


def make_png(out, opts):
    w, h, ctype, depth = int(opts["w"]), int(opts["h"]), int(opts["type"]), int(opts["depth"])
    rng = random.Random(int(opts.get("seed", 1)))
    pixels = sample_pixels(rng, w, h, ctype, depth)
    palette = trns = bkgd = None
    if ctype == 3:
        palette = [tuple(rng.randint(0, 255) for _ in range(3)) for _ in range(1 << depth)]
        if opts.get("trns") == "1":
            trns = [0] + [rng.randint(0, 255) for _ in range(len(palette) - 1)]
    if opts.get("bkgd") == "1":
        bkgd = (0x1280, 0x3440, 0x56ff)  # the low bytes count: 0x80, 0x40, 0xff
    data = png_bytes(w, h, ctype, depth, pixels, int(opts.get("interlace", 0)), opts.get("filters", "0"),
                     int(opts.get("idats", 1)), palette, trns, bkgd, opts.get("text") == "1")
    with open(out, "wb") as f:
        f.write(data)
    return expected_png(data, ctype, depth, bkgd)


def lzw_gif(indices, min_size):
    """The GIF variant of LZW: codes least significant bit first."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    width, free = min_size + 1, clear + 2
    table = {bytes([i]): i for i in range(clear)}
    acc = bits = 0
    out = bytearray()

    def emit(code):
        nonlocal acc, bits
        acc |= code << bits
        bits += width
        while bits >= 8:
            out.append(acc & 255)
            acc >>= 8
            bits -= 8

    emit(clear)
    s = bytes([indices[0]])
    for k in indices[1:]:
        sk = s + bytes([k])
        if sk in table:
            s = sk
            continue
        emit(table[s])
        if free >= (1 << width) and width < 12:
            width += 1
        if free >= 4095:  # a full table starts again after a clear code
            emit(clear)
            table = {bytes([i]): i for i in range(clear)}
            width, free = min_size + 1, clear + 2
        else:
            table[sk], free = free, free + 1
        s = bytes([k])
    emit(table[s])
    if free >= (1 << width) and width < 12:
        width += 1
    emit(end)
    if bits:
        out.append(acc & 255)
    return bytes(out)


def gif_bytes(width, height, rows, version, bits, global_table, local_table, interlace, transparent):
    min_size = max(2, bits)
    order = list(range(height))
    if interlace:
        order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, height, step)]
    stream = lzw_gif([i for y in order for i in rows[y]], min_size)
    table_bits = bits - 1
    out = b"GIF" + version.encode() + struct.pack("<HH", width, height)
    out += bytes([(0x80 | table_bits) if global_table else 0, 0, 0])
    if global_table:
        out += b"".join(bytes(c) for c in global_table)
    if transparent >= 0:
        out += b"\x21\xf9\x04" + bytes([1, 0, 0, transparent, 0])
    packed = (0x80 | table_bits if local_table else 0) | (0x40 if interlace else 0)
    out += b"," + struct.pack("<HHHH", 0, 0, width, height) + bytes([packed])
    if local_table:
        out += b"".join(bytes(c) for c in local_table)
    out += bytes([min_size])
    for at in range(0, len(stream), 255):
        piece = stream[at:at + 255]
        out += bytes([len(piece)]) + piece
    return out + b"\x00;"


def make_gif(out, opts):
    w, h, bits = int(opts["w"]), int(opts["h"]), int(opts["bits"])
    rng = random.Random(int(opts.get("seed", 1)))
    count = 1 << bits
    colours = lambda: [tuple(rng.randint(1, 254) for _ in range(3)) for _ in range(count)]
    global_table = colours() if opts.get("table", "global") in ("global", "both") else None
    local_table = colours() if opts.get("table") in ("local", "both") else None
    shown = local_table or global_table
    black = int(opts.get("black", -1))
    if black >= 0:
        shown[black] = (0, 0, 0)
    rows = [[rng.randrange(count) for _ in range(w)] for _ in range(h)]
    transparent = int(opts.get("transparent", -1))
    data = gif_bytes(w, h, rows, opts.get("version", "89a"), bits, global_table, local_table,
                     int(opts.get("interlace", 0)), transparent)
    with open(out, "wb") as f:
        f.write(data)
    im = Image.open(io.BytesIO(data))
    im.load()
    pal = im.getpalette()
    expected = []
    for i in im.getdata():
        c = tuple(pal[3 * i:3 * i + 3])
        expected.append((248, 248, 248) if i == transparent and c == (0, 0, 0) else c)
    return w, h, expected


def make_tiff_lzw(out, w, h, flat):
    rng = random.Random(7)
    pixels = bytes(0 if flat else rng.choice((0, 0, 0, 40, 200, rng.randrange(256))) for _ in range(w * h))
    Image.frombytes("L", (w, h), pixels).save(out, compression="tiff_lzw")
    im = Image.open(out)
    data = open(out, "rb").read()
    strips = b"".join(data[o:o + n] for o, n in zip(im.tag_v2[273], im.tag_v2[279]))
    print(strips.hex())
    print(pixels.hex())


def make_bmp(source, out, palette):
    im = Image.open(source).convert("RGB")
    if palette:
        im = im.quantize(256)
    im.save(out, format="BMP")


def transformed_pixels(path, opts):
    im = Image.open(path).convert("RGB")
    if "mirror" in opts:
        im = im.transpose(Image.FLIP_LEFT_RIGHT)
    turns = next((int(o[6:]) for o in opts if o.startswith("turns=")), 0)
    for _ in range(turns % 4):
        im = im.transpose(Image.ROTATE_270)  # a quarter turn clockwise
    return im.size[0], im.size[1], list(im.getdata())
def decode_png(path):
    data = open(path, "rb").read()
    Image.open(io.BytesIO(data)).verify()
    at, stream = 8, b""
    while at + 8 <= len(data):
        (length,), name = struct.unpack(">I", data[at:at + 4]), data[at + 4:at + 8]
        if name == b"IDAT":
            stream += data[at + 8:at + 8 + length]
        at += 12 + length
        if name == b"IEND":
            break
    raw = zlib.decompress(stream)
    width, height, depth, ctype = struct.unpack(">IIBB", data[16:26])
    step = (width * depth * CHANNELS[ctype] + 7) // 8 + 1
    im = Image.open(io.BytesIO(data))
    im.load()
    print(im.size[0], im.size[1], im.mode, "".join(sorted({str(raw[at]) for at in range(0, len(raw), step)})))
    print(im.convert("RGB").tobytes().hex())


def main():
    command, out = sys.argv[1], sys.argv[2]
    if command == "decode":
        decode_png(out)
        return
    if command == "tifflzw":
        make_tiff_lzw(out, int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:] == ["flat"])
        return
    if command == "bmp":
        make_bmp(out, sys.argv[3], sys.argv[4:] == ["palette"])
        return
    if command == "pixels":
        w, h, pixels = transformed_pixels(out, sys.argv[3:])
        print(w, h)
        print(bytes(v for p in pixels for v in p).hex())
        return
    opts = dict(arg.split("=", 1) for arg in sys.argv[3:])
    w, h, pixels = (make_png if command == "png" else make_gif)(out, opts)
    print(w, h)
    print(bytes(v for p in pixels for v in p).hex())


if __name__ == "__main__":
    main()
