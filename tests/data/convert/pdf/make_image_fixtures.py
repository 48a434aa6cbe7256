#!/usr/bin/python3
# Makes the picture fixtures of the PDF image tests, once, with tools CI
# never installs (Pillow, LibreOffice, pdfimages):
#   ja_images.pdf        LibreOffice's export of a Japanese text with two
#                        pictures: a JPEG photo kept as DCTDecode data
#                        (object 4, 96 x 64) and a PNG diagram stored as
#                        FlateDecode RGB samples (object 5, 80 x 60)
#   ja_images-000.ppm    pdfimages' decoded pixels of the photo
#   ja_images-001.ppm    pdfimages' decoded pixels of the diagram
# Run from this folder: /usr/bin/python3 make_image_fixtures.py
import base64
import glob
import io
import os
import shutil
import subprocess
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def encoded(image, form, **options):
    out = io.BytesIO()
    image.save(out, form, **options)
    return out.getvalue()


def photo():
    image = Image.new("RGB", (96, 64))
    pixels = image.load()
    for y in range(64):
        for x in range(96):
            pixels[x, y] = (x * 255 // 95, y * 255 // 63, (x + y) * 255 // 158)
    return encoded(image, "JPEG", quality=92)


def diagram():
    image = Image.new("RGB", (80, 60), (255, 255, 255))
    pixels = image.load()
    for y in range(60):
        for x in range(80):
            if (x // 10 + y // 10) % 2:
                pixels[x, y] = (200, 30, 40)
            elif x == y:
                pixels[x, y] = (0, 0, 0)
            elif x > 40:
                pixels[x, y] = (30, 90, 200)
    return encoded(image, "PNG")


def frame(name, data, mime, width_cm, height_cm):
    return ('<draw:frame draw:name="%s" text:anchor-type="as-char" svg:width="%scm" svg:height="%scm">'
            '<draw:image loext:mime-type="%s"><office:binary-data>%s</office:binary-data></draw:image>'
            '</draw:frame>' % (name, width_cm, height_cm, mime, base64.b64encode(data).decode()))


DOCUMENT = '''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:loext="urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text>
<text:p>写真の段落です。</text:p>
<text:p>%s</text:p>
<text:p>図の段落です。</text:p>
<text:p>%s</text:p>
</office:text></office:body></office:document>
'''


with tempfile.TemporaryDirectory() as tmp:
    source = os.path.join(tmp, "ja_images.fodt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(DOCUMENT % (frame("photo", photo(), "image/jpeg", 5, 3.33),
                            frame("diagram", diagram(), "image/png", 4, 3)))
    subprocess.run(["soffice", "--headless", "--convert-to", "pdf", "--outdir", tmp, source],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.copy(os.path.join(tmp, "ja_images.pdf"), HERE)
for old in glob.glob(os.path.join(HERE, "ja_images-*.ppm")):
    os.remove(old)
subprocess.run(["pdfimages", "ja_images.pdf", "ja_images"], cwd=HERE, check=True)
