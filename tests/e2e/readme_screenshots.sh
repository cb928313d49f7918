#!/usr/bin/env bash
# The README's pictures can always be made again: scripts/screenshots (what `make screenshots` runs)
# plays its way to each one through the harness and writes four 960 x 640 PNGs.
# Usage: readme_screenshots.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=${1:?build dir}
src_dir=${2:?source dir}
if [ ! -x "$build_dir/brackenmaw-sim" ]; then
  echo "readme_screenshots: $build_dir/brackenmaw-sim not built yet; skipping"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$src_dir/scripts/screenshots" "$build_dir" "$work" >/dev/null
for name in main-menu shop battle victory; do
  file="$work/$name.png"
  [ -s "$file" ] || { echo "readme_screenshots: no $name.png"; exit 1; }
  size=$(python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$file")
  [ "$size" = "960x640" ] || { echo "readme_screenshots: $name.png is $size"; exit 1; }
  grep -q "docs/$name.png" "$src_dir/README.md" || { echo "readme_screenshots: the README does not show $name.png"; exit 1; }
done
echo "readme_screenshots: four pictures made"
