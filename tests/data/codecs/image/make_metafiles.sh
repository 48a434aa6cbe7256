#!/bin/sh
# Makes metafile_shapes.wmf and metafile_shapes.emf from metafile_shapes.svg
# (a red rectangle, a blue ellipse, a green triangle, a thick black
# polyline, Japanese text and an 8 × 6 bitmap on 400 × 240) with
# LibreOffice's export, and LibreOffice's PNG of the same drawing as the
# reference rendering.
#   make_metafiles.sh   (in this folder)
set -e
for format in wmf emf png; do
    soffice --headless --convert-to "$format" metafile_shapes.svg
done
mv metafile_shapes.png metafile_shapes_reference.png
