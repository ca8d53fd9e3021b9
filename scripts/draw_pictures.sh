#!/usr/bin/env bash
# Renders pictures from their drawings: for each folder given (one holding
# pictures/), every pictures/<name>.svg to images/<name>.png at its own size
# and images/<name>@2x.png at twice that, for high-DPI screens. The drawings
# are the sources; run this after changing one and commit both. Needs
# rsvg-convert (librsvg2-bin, in scripts/deps.sh).
# Usage: scripts/draw_pictures.sh [folder...]
#   (default: the folders of the program's welcome pictures, sample
#   thumbnails and video watermark)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=("$root/src/main/resources" "$root/src/app/app_service/service/resources")
command -v rsvg-convert >/dev/null || { echo "draw_pictures.sh: rsvg-convert is missing (librsvg2-bin)" >&2; exit 1; }
for here in "${folders[@]}"; do
  mkdir -p "$here/images"
  for drawing in "$here"/pictures/*.svg; do
    name=$(basename "$drawing" .svg)
    width=$(sed -n 's/^<svg[^>]* width="\([0-9]*\)".*/\1/p' "$drawing" | head -1)
    height=$(sed -n 's/^<svg[^>]* height="\([0-9]*\)".*/\1/p' "$drawing" | head -1)
    if [ -z "$width" ] || [ -z "$height" ]; then
      echo "draw_pictures.sh: $drawing names no width and height on its first <svg> line" >&2
      exit 1
    fi
    rsvg-convert -w "$width" -h "$height" "$drawing" -o "$here/images/$name.png"
    rsvg-convert -w $((2 * width)) -h $((2 * height)) "$drawing" -o "$here/images/$name@2x.png"
  done
done
