#!/usr/bin/env bash
# Screenshots where the software renderer behind them is pushed hardest: the credits roll (a tall
# texture drawn large) and a lost battle's fall (the world tips over and reaches thousands of
# pixels past the screen). Both once crashed it.
# Usage: software_screenshots.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"
if [ ! -x "$BUILD/brackenmaw-sim" ]; then
  echo "software_screenshots: $BUILD/brackenmaw-sim not built yet; skipping"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "wait 5600"
  echo "goto CreditsMenu"
  for i in $(seq 1 12); do
    echo "frames 40"
    echo "screenshot $work/credits$i.png"
  done
  echo "set SelectedLevel 4"
  echo "set Difficulty 100"
  echo "goto gameplay"
  echo "wait 6000"
  for i in $(seq 1 40); do
    echo "frames 5"
    echo "screenshot $work/shot$i.png"
  done
  echo "dump"
  echo "quit"
} > "$work/script.txt"
status=0
"$BUILD/brackenmaw-sim" --docs "$work/docs" --date 2026-12-23 --time 12:00:00 "$work/script.txt" \
  > "$work/out.txt" 2> "$work/err.txt" || status=$?
if [ "$status" -ne 0 ]; then
  echo "software_screenshots: the harness exited with status $status"
  tail -5 "$work/err.txt"
  exit 1
fi
# The battle must really have been lost and the view turned, or the test shows nothing.
python3 - "$work/out.txt" <<'PY'
import json, sys
state = json.loads(open(sys.argv[1]).read().splitlines()[-1])
battle = state["battle"]
world = battle["WorldGroup"]
assert battle["PlayerLife"] <= 0, "the player still lives: %s" % battle["PlayerLife"]
assert world["rotation"] < -45, "the view did not turn over: %s" % world["rotation"]
PY
for i in credits1 credits12 shot1 shot20 shot40; do
  [ -s "$work/$i.png" ] || { echo "software_screenshots: $i.png missing"; exit 1; }
done
echo "software_screenshots: ok"
