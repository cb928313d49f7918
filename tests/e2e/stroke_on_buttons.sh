#!/usr/bin/env bash
# A stroke that ends on a HUD button ends for the battle too: the chainsaw's motor stops and no fuel
# drains with no finger down, and no stroke leaves a trail behind for the next touch to draw from.
# Usage: stroke_on_buttons.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

BUILD_DIR=${1:?usage: stroke_on_buttons.sh BUILD_DIR SOURCE_DIR}
SIM="$BUILD_DIR/brackenmaw-sim"
if [ ! -x "$SIM" ]; then
  echo "stroke_on_buttons: $SIM not built yet; skipping"
  exit 0
fi

python3 - "$SIM" <<'PY'
import json, subprocess, sys, tempfile

SIM = sys.argv[1]
START = ["wait 6000", "set WeaponsLevelArray 5 1", "set WeaponsLevelArray 2 1"]
failures = []


def run(lines):
    with tempfile.TemporaryDirectory() as docs:
        out = subprocess.run([SIM, "--docs", docs, "--date", "2026-03-05", "--time", "12:00:00"],
                             input="\n".join(lines + ["quit"]) + "\n", capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        failures.append("the harness stopped (%d): %s" % (out.returncode, out.stderr[-400:]))
        return []
    return [json.loads(line)["battle"] for line in out.stdout.splitlines() if line.strip()]


def stroke(points):
    lines = ["touch began %d %d" % points[0], "frames 1"]
    for p in points[1:-1]:
        lines += ["touch moved %d %d" % p, "frames 1"]
    return lines + ["touch ended %d %d" % points[-1], "frames 1"]


# Each chainsaw stroke starts in the street and ends on a button it never pressed.
chainsaw = [
    ("pause button", [], [(300, 200), (400, 100), (450, 30), (456, 24)]),
    ("show-items button", [], [(300, 200), (200, 100), (40, 30), (25, 24)]),
    ("open item panel", ["tap 25 24", "frames 20"], [(300, 200), (200, 100), (90, 30), (86, 20)]),
]
for what, before, points in chainsaw:
    battles = run(START + ["set SelectedWeapon 5", "goto gameplay", "frames 40"] + before + stroke(points)
                  + ["dump", "frames 100", "dump"])
    if len(battles) != 2:
        failures.append("%s: expected 2 dumps" % what)
        continue
    ended, later = battles
    if ended["ChainsawRunning"] or later["ChainsawRunning"]:
        failures.append("%s: the chainsaw runs on with no finger down" % what)
    if later["Fuel"] != ended["Fuel"]:
        failures.append("%s: fuel drained from %s to %s with no finger down" % (what, ended["Fuel"], later["Fuel"]))
    if ended["SwipeTrail"]:
        failures.append("%s: the stroke left a trail: %s" % (what, ended["SwipeTrail"]))

# A blade stroke that leaves the street upwards and ends over the HUD, then a new touch elsewhere.
battles = run(START + ["set SelectedWeapon 1", "goto gameplay", "frames 40"]
              + stroke([(300, 200), (350, 150), (400, 30), (400, 28)])
              + ["dump", "touch began 100 250", "frames 1", "dump", "touch ended 100 250", "frames 1"])
if len(battles) != 2:
    failures.append("blade: expected 2 dumps")
else:
    ended, next_touch = battles
    if ended["SwipeTrail"]:
        failures.append("blade: the stroke left a trail: %s" % ended["SwipeTrail"])
    if next_touch["SwipeTrail"] != [{"x": 100.0, "y": 250.0}]:
        failures.append("blade: the next touch does not start a trail of its own: %s" % next_touch["SwipeTrail"])

if failures:
    for f in failures:
        print("stroke_on_buttons: FAIL: " + f, file=sys.stderr)
    sys.exit(1)
print("stroke_on_buttons: ok")
PY
