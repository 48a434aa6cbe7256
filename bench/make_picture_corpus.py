"""The picture benchmark's corpus, made from real pictures on the machine.

  make_picture_corpus.py OUT [SCREENSHOT ...]

Takes the largest photographs (JPEG first, then PNG pictures of at least
300,000 pixels) found under /usr/share, /usr/lib and the home folder, and
the screenshots given, and writes each as the PNG and GIF forms the
benchmark compares: 8-bit RGB, RGBA, grey and palette PNG (Pillow's
writer), 16-bit RGB and Adam7-interlaced RGB PNG (tests/support's
picture_oracle writer, filters Sub, Up, Average and Paeth row after row)
and a 256-colour GIF (Pillow's, interlaced). Names are KIND-SOURCE.EXT.
"""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import picture_oracle  # noqa: E402

ROOTS = ["/usr/share", "/usr/lib", os.path.expanduser("~")]
MIN_PIXELS = 300000
PHOTOS = 4


def candidates():
    found = []
    for root in ROOTS:
        for folder, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".cache")]
            for name in names:
                ext = name.lower().rsplit(".", 1)[-1]
                if ext not in ("jpg", "jpeg", "png"):
                    continue
                path = os.path.join(folder, name)
                try:
                    if os.path.getsize(path) < 50000:
                        continue
                    with Image.open(path) as im:
                        pixels = im.size[0] * im.size[1]
                except (OSError, ValueError):
                    continue
                if pixels >= MIN_PIXELS:
                    found.append((ext == "png", -pixels, path))
    unique, seen = [], set()
    for _, _, path in sorted(found):
        key = os.path.basename(path)
        if key not in seen:
            seen.add(key)
            unique.append(path)
    return unique[:PHOTOS]


def write_forms(out, source, stem):
    im = Image.open(source)
    rgb = im.convert("RGB")
    rgba = im.convert("RGBA")
    if "A" not in im.getbands():  # a soft alpha ramp across the picture
        w, h = rgba.size
        rgba.putalpha(Image.linear_gradient("L").resize((w, h)))
    rgb.save(os.path.join(out, "rgb8-%s.png" % stem))
    rgba.save(os.path.join(out, "rgba8-%s.png" % stem))
    rgb.convert("L").save(os.path.join(out, "grey8-%s.png" % stem))
    palette = rgb.quantize(256)
    palette.save(os.path.join(out, "palette8-%s.png" % stem))
    palette.save(os.path.join(out, "gif-%s.gif" % stem))
    w, h = rgb.size
    data = list(rgb.getdata())
    rows = [data[y * w:(y + 1) * w] for y in range(h)]
    wide = [[tuple(v * 257 for v in p) for p in row] for row in rows]
    with open(os.path.join(out, "rgb16-%s.png" % stem), "wb") as f:
        f.write(picture_oracle.png_bytes(w, h, 2, 16, wide, filters="1234"))
    with open(os.path.join(out, "adam7-%s.png" % stem), "wb") as f:
        f.write(picture_oracle.png_bytes(w, h, 2, 8, rows, interlace=1, filters="1234"))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    sources = candidates() + [s for s in sys.argv[2:] if os.path.exists(s)]
    for index, source in enumerate(sources):
        stem = "%d-%s" % (index, os.path.splitext(os.path.basename(source))[0])
        print("picture corpus:", source)
        write_forms(out, source, stem)
    with open(os.path.join(out, "sources.txt"), "w") as f:
        f.write("\n".join(sources) + "\n")


if __name__ == "__main__":
    main()
