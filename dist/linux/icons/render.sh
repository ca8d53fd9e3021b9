#!/usr/bin/env bash
# Renders the hicolor PNG sizes of the application icon from kelvra.svg
# (rsvg-convert, package librsvg2-bin). Run after changing the SVG; the PNGs
# are kept in the tree so that building needs no SVG renderer.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" kelvra.svg -o "kelvra-$size.png"
done
