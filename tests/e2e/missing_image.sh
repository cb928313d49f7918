#!/usr/bin/env bash
# Every end-to-end run is strict about images: a file the game asks for and cannot find ends the
# harness with status 3, so no flow can pass on grey placeholders. Shown here on a copy of the
# assets with one menu image taken away.
# Usage: missing_image.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"
SIM="$BUILD/brackenmaw-sim"
[ -x "$SIM" ] || { echo "missing_image: $SIM not built"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$BUILD/assets" "$work/assets"
rm -f "$work/assets/Interface/CampaignButton"*.png
script='wait 6000
dump
quit'
status=0
printf '%s\n' "$script" | BM_SIM_STRICT=1 "$SIM" --assets "$work/assets" --docs "$work/docs" \
  --date 2026-12-23 --time 12:00:00 >"$work/out" 2>"$work/err" || status=$?
if [ "$status" -ne 3 ]; then
  echo "missing_image: strict run ended with $status, expected 3"; tail -5 "$work/err"; exit 1
fi
grep -q "Missing image: Interface/CampaignButton.png" "$work/err" \
  || { echo "missing_image: the stop does not name the image"; tail -5 "$work/err"; exit 1; }
# The same run with every image present goes through.
printf '%s\n' "$script" | BM_SIM_STRICT=1 "$SIM" --docs "$work/docs2" --date 2026-12-23 --time 12:00:00 \
  >"$work/out2" 2>"$work/err2" || { echo "missing_image: a run with every image failed"; tail -5 "$work/err2"; exit 1; }
echo "missing_image: ok"
