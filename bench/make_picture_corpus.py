"""The picture benchmark's corpus, made from real pictures on the machine.

  make_picture_corpus.py OUT [SCREENSHOT ...]

Takes the largest photographs (JPEG first, then PNG pictures of at least
300,000 pixels) found under /usr/share, /usr/lib and the home folder, and
the screenshots given, and writes each as the PNG and GIF forms the
benchmark compares: 8-bit RGB, RGBA, grey and palette PNG (Pillow's
writer), 16-bit RGB and Adam7-interlaced RGB PNG (ImageMagick's writer,
as other programs write them) and a 256-colour GIF (Pillow's,
interlaced). Names are KIND-SOURCE.EXT.

For the peak-memory case it also writes large/photo-100mp.png: a real
photograph (one of those the JPEG benchmark takes) scaled by Pillow
(Lanczos) to 10,000 x 10,000 pixels, 8-bit RGB.
"""
import glob
import os
import subprocess
import sys

from PIL import Image

# Photographs that Debian packages (python-matplotlib-data, a bench
# package, among them) and toolchain documentation install.
PHOTOGRAPHS = [
    "/usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg",
    "/usr/lib/python3/dist-packages/matplotlib/mpl-data/sample_data/grace_hopper.jpg",
    os.path.expanduser("~/.rustup/toolchains/*/share/doc/rust/html/embedded-book/assets/f3.jpg"),
]
LARGE_SIDE = 10000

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
    rgb8 = os.path.join(out, "rgb8-%s.png" % stem)
    convert = ["convert", rgb8, "-type", "TrueColor"]
    subprocess.run(convert + ["-depth", "16", "PNG48:" + os.path.join(out, "rgb16-%s.png" % stem)], check=True)
    subprocess.run(convert + ["-interlace", "PNG", "PNG24:" + os.path.join(out, "adam7-%s.png" % stem)], check=True)


def write_large(out):
    for pattern in PHOTOGRAPHS:
        for path in glob.glob(pattern):
            os.makedirs(os.path.join(out, "large"), exist_ok=True)
            print("picture corpus, large:", path)
            im = Image.open(path).convert("RGB").resize((LARGE_SIDE, LARGE_SIDE), Image.LANCZOS)
            im.save(os.path.join(out, "large", "photo-100mp.png"))
            return


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    sources = candidates() + [s for s in sys.argv[2:] if os.path.exists(s)]
    for index, source in enumerate(sources):
        stem = "%d-%s" % (index, os.path.splitext(os.path.basename(source))[0])
        print("picture corpus:", source)
        write_forms(out, source, stem)
    write_large(out)
    with open(os.path.join(out, "sources.txt"), "w") as f:
        f.write("\n".join(sources) + "\n")


if __name__ == "__main__":
    main()
