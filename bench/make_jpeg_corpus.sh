#!/usr/bin/env bash
# Builds the JPEG benchmark's photographs: real photographs found on the
# machine, scaled (Pillow, Lanczos) to 0.3, 2, 8 and 24 megapixels and
# encoded by cjpeg at quality 90 as baseline files in 4:2:0, 4:2:2 and
# 4:4:4 sampling.
#   bench/make_jpeg_corpus.sh OUTDIR
# writes OUTDIR/<megapixels>mp-<sampling>.jpg. Nothing is rebuilt once it
# exists. Without a photograph, Pillow or cjpeg there is no corpus; the
# benchmark says so.
set -euo pipefail
out=${1:?usage: make_jpeg_corpus.sh OUTDIR}
[ -f "$out/24mp-444.jpg" ] && exit 0
# Photographs that Debian packages (python-matplotlib-data, a bench
# package, among them) and toolchain documentation install.
photos=()
for pattern in /usr/share/backgrounds/*/*.jpg /usr/share/wallpapers/*/contents/images/*.jpg \
  /usr/share/matplotlib/mpl-data/sample_data/grace_hopper.jpg \
  /usr/lib/python3/dist-packages/matplotlib/mpl-data/sample_data/grace_hopper.jpg \
  "$HOME"/.rustup/toolchains/*/share/doc/rust/html/embedded-book/assets/f3.jpg \
  "$HOME"/.rustup/toolchains/*/share/doc/rust/html/embedded-book/assets/verify.jpeg; do
  [ -f "$pattern" ] && photos+=("$pattern")
done
if [ ${#photos[@]} -eq 0 ] || ! command -v cjpeg >/dev/null || ! /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
  echo "no photograph, cjpeg or Pillow: no JPEG benchmark corpus" >&2
  exit 0
fi
rm -rf "$out.partial"
mkdir -p "$out.partial"
sizes=(0.3 2 8 24)
for i in "${!sizes[@]}"; do
  mp=${sizes[$i]}
  photo=${photos[$((i % ${#photos[@]}))]}
  /usr/bin/python3 - "$photo" "$mp" "$out.partial/scaled.ppm" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
scale = (float(sys.argv[2]) * 1e6 / (im.width * im.height)) ** 0.5
im.resize((round(im.width * scale), round(im.height * scale)), Image.LANCZOS).save(sys.argv[3])
PY
  for sampling in 420:2x2 422:2x1 444:1x1; do
    cjpeg -quality 90 -sample "${sampling#*:}" -outfile "$out.partial/${mp}mp-${sampling%%:*}.jpg" \
      "$out.partial/scaled.ppm"
  done
done
rm "$out.partial/scaled.ppm"
rm -rf "$out"
mv "$out.partial" "$out"
