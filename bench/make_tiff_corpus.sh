#!/usr/bin/env bash
# Builds the TIFF benchmark's files: the JPEG benchmark's real photographs
# of 2 and 8 megapixels (bench/make_jpeg_corpus.sh) re-encoded by
# ImageMagick as RGB TIFF files, uncompressed, LZW without and with the
# horizontal predictor and PackBits, and as LZW grey, in ImageMagick's
# strips.
#   bench/make_tiff_corpus.sh JPEG_CORPUS OUTDIR
# writes OUTDIR/<form>-<megapixels>mp.tif. Nothing is rebuilt once it
# exists; without the photographs or convert there is no corpus.
set -euo pipefail
photos=${1:?usage: make_tiff_corpus.sh JPEG_CORPUS OUTDIR}
out=${2:?usage: make_tiff_corpus.sh JPEG_CORPUS OUTDIR}
[ -f "$out/grey-8mp.tif" ] && exit 0
if [ ! -f "$photos/8mp-444.jpg" ] || ! command -v convert >/dev/null; then
  echo "no photographs or convert: no TIFF benchmark corpus" >&2
  exit 0
fi
rm -rf "$out.partial"
mkdir -p "$out.partial"
for mp in 2 8; do
  photo=$photos/${mp}mp-444.jpg
  convert "$photo" -compress none "$out.partial/none-${mp}mp.tif"
  convert "$photo" -compress lzw -define tiff:predictor=1 "$out.partial/lzw-${mp}mp.tif"
  convert "$photo" -compress lzw -define tiff:predictor=2 "$out.partial/lzwpredictor-${mp}mp.tif"
  convert "$photo" -compress rle "$out.partial/packbits-${mp}mp.tif"
  convert "$photo" -colorspace gray -compress lzw "$out.partial/grey-${mp}mp.tif"
done
rm -rf "$out"
mv "$out.partial" "$out"
