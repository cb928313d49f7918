#!/usr/bin/env bash
# The loading screen's tip follows the wall clock's whole seconds: the same second shows the same
# tip, the seconds given by --date/--time move on with the game's clock, and runs repeat exactly.
set -euo pipefail
BUILD="$1"; SRC="$2"
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import re, sys
from simdriver import run_script, check

def tips(time):
    lines = ["wait 6000"]
    for second in range(24):
        lines += ["goto sceneLoad", "dump", "wait 500", "goto sceneLoad", "dump", "wait 500"]
    status, dumps, err, _ = run_script(sys.argv[1], "\n".join(lines) + "\n", "--date", "2026-12-23", "--time", time)
    check(status == 0, "exit 0: %s" % err[-2000:])
    shown = []
    for d in dumps:
        check(d["scene"] == "sceneLoad", "on the loading screen, got %s" % d["scene"])
        found = [i for i in d["images"] if re.fullmatch(r"Interface/Tip[1-8]\.png", i["file"])]
        check(len(found) == 1, "one tip: %s" % [i["file"] for i in d["images"]])
        tip = found[0]
        check(abs(tip["x2"] - tip["x1"] - 480) < 0.02 and abs(tip["y2"] - tip["y1"] - 126) < 0.02, "tip at 480x126: %s" % tip)
        check(abs((tip["y1"] + tip["y2"]) / 2 - 320 / 1.2) < 0.02, "tip centre at 320/1.2: %s" % tip)
        shown.append(tip["file"])
    return shown

a = tips("12:00:00")
pairs = list(zip(a[0::2], a[1::2]))
check(all(x == y for x, y in pairs), "two loading screens in one second show the same tip: %s" % pairs)
check(len(set(a)) > 1, "the tip changes as the seconds go by: %s" % a)
check(tips("12:00:00") == a, "the same start time gives the same tips")
check(tips("12:00:07") != a, "another start time gives other tips")
print("loading tips ok")
PY
