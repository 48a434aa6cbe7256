#!/usr/bin/python3
# Pillow's JPEG writer for the fixtures cjpeg cannot make.
#   jpeg_oracle.py dc255 OUT      an 8 x 8 grey picture whose one DC difference is -255
#   jpeg_oracle.py cmyk OUT S1 S2 S3 S4
#                                 a 16 x 16 four-component picture whose stored
#                                 components are the flat values S1..S4
#   jpeg_oracle.py photo IN OUT QUALITY SUBSAMPLING
#                                 IN (any picture) re-encoded; SUBSAMPLING 0, 1, 2
#                                 for 4:4:4, 4:2:2, 4:2:0
import sys
from PIL import Image

kind, out = sys.argv[1], sys.argv[2]
if kind == "dc255":
    # With every quantiser 1 the DC coefficient is the sum of the level-shifted
    # samples / 8: 62 x 96 + 2 x 100 = 6152, (6152 - 64 x 128) / 8 = -255.
    im = Image.new("L", (8, 8), 96)
    im.putpixel((0, 0), 100)
    im.putpixel((7, 7), 100)
    im.save(out, qtables=[[1] * 64])
elif kind == "cmyk":
    # Pillow stores CMYK inverted, as Adobe files are.
    stored = [int(v) for v in sys.argv[3:7]]
    planes = [Image.new("L", (16, 16), 255 - v) for v in stored]
    Image.merge("CMYK", planes).save(out, quality=100)
elif kind == "photo":
    im = Image.open(sys.argv[3]).convert("RGB")
    im.save(out, quality=int(sys.argv[4]), subsampling=int(sys.argv[5]))
else:
    sys.exit("unknown kind " + kind)
