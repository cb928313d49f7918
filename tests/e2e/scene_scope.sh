#!/usr/bin/env bash
# What a screen starts goes with it: the loading screen's timer never changes the screen after the
# loading screen was left, and credits entered again from credits keep their own scroll and shake
# while the old credits clean up theirs.
# Usage: scene_scope.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

BUILD_DIR=${1:?usage: scene_scope.sh BUILD_DIR SOURCE_DIR}
SIM="$BUILD_DIR/brackenmaw-sim"
if [ ! -x "$SIM" ]; then
  echo "scene_scope: $SIM not built yet; skipping"
  exit 0
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

printf '%s\n' \
  'wait 6000' \
  'set ComicLevel 1' \
  'set ComicFrame begin' \
  'goto ComicPanel' \
  'wait 2500' \
  'tap 240 160' \
  'frames 2' \
  'dump' \
  'wait 1000' \
  'goto mainmenu' \
  'wait 5000' \
  'dump' \
  'goto CreditsMenu' \
  'frames 5' \
  'goto CreditsMenu' \
  'frames 1' \
  'dump' \
  'frames 10' \
  'dump' \
  'shake' \
  'frames 1' \
  'dump' \
  'quit' | "$SIM" --docs "$WORK" --date 2026-03-05 --time 12:00:00 >"$WORK/out.jsonl" 2>"$WORK/log.txt" || {
  echo "scene_scope: FAIL: the harness stopped" >&2
  tail -n 20 "$WORK/log.txt" >&2
  exit 1
}

python3 - "$WORK/out.jsonl" <<'PY'
import json, sys

dumps = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def text_top(d):
    for image in d["images"]:
        if image["file"] == "Interface/CreditsText.png":
            return image["y1"]
    return None


check(len(dumps) == 5, "expected 5 dumps, got %d" % len(dumps))
if len(dumps) == 5:
    loading, after, credits1, credits2, shaken = dumps
    check(loading["scene"] == "sceneLoad", "the comic did not lead to the loading screen (got %s)" % loading["scene"])
    check(after["scene"] == "mainmenu",
          "the left loading screen's timer still changed the screen (got %s)" % after["scene"])
    top1, top2 = text_top(credits1), text_top(credits2)
    check(top1 is not None and top2 is not None, "no credits text on screen")
    if top1 is not None and top2 is not None:
        # Two points a tick, ten ticks.
        check(abs((top1 - top2) - 20) < 0.01, "credits entered from credits do not scroll (moved %g)" % (top1 - top2))
    cash = credits2["profile"]["PlayerCash"]
    check(shaken["profile"]["PlayerCash"] == cash + 10,
          "a shake on credits entered from credits paid %d" % (shaken["profile"]["PlayerCash"] - cash))

if failures:
    for f in failures:
        print("scene_scope: FAIL: " + f, file=sys.stderr)
    sys.exit(1)
print("scene_scope: ok")
PY
