#!/usr/bin/env bash
# Every dump is one line of valid JSON with every key of the harness, of the right kind; standard
# output carries nothing else, and each dump shows only what happened since the previous one.
set -euo pipefail
BUILD="$1"; SRC="$2"
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import sys
from simdriver import run_script, check

script = """# a comment, then a blank line

dump
wait 6000
dump
tap 240 160
dump
dump
"""
status, dumps, err, docs = run_script(sys.argv[1], script, "--date", "2026-12-23", "--time", "08:30:00")
check(status == 0, "exit 0, got %d: %s" % (status, err[-2000:]))
check(len(dumps) == 4, "one line per dump, got %d" % len(dumps))

kinds = {"scene": str, "transitioning": bool, "frame": int, "clock_ms": int, "profile": dict,
         "enemies": list, "texts": list, "images": list, "audio": dict, "service": dict, "log": list}
for i, d in enumerate(dumps):
    check(set(d) == set(kinds) | {"battle", "alert"}, "dump %d keys: %s" % (i, sorted(d)))
    for key, kind in kinds.items():
        check(isinstance(d[key], kind), "dump %d: %s is %s" % (i, key, type(d[key]).__name__))
    check(d["battle"] is None, "no battle outside gameplay")
    check(d["enemies"] == [], "no enemies outside gameplay")
    check(d["alert"] is None, "no alert open")
    check(all(isinstance(t, str) for t in d["texts"]), "texts are strings")
    for image in d["images"]:
        check(set(image) == {"file", "x1", "y1", "x2", "y2"}, "image keys: %s" % sorted(image))
        check(image["x1"] <= image["x2"] and image["y1"] <= image["y2"], "bounds ordered: %s" % image)
    channels = d["audio"]["channels"]
    check(set(channels) == {"1", "2"}, "channels 1 and 2: %s" % sorted(channels))
    for ch in channels.values():
        check(set(ch) == {"file", "state"} and ch["state"] in ("playing", "paused", "stopped"), "channel: %s" % ch)
    check(isinstance(d["audio"]["played"], list), "played is a list")
    check(isinstance(d["service"]["unlocked"], list), "service.unlocked is a list")

first, menu = dumps[0], dumps[1]
check(first["frame"] == 0 and first["clock_ms"] == 0, "nothing ran before the first dump")
check(first["scene"] == "openingScreen", "the splash first")
check(menu["scene"] == "mainmenu" and menu["clock_ms"] >= 6000, "the menu after 6000 ms")
check(menu["frame"] == 180, "6000 ms is 180 ticks, got %d" % menu["frame"])
# Settings as booleans, lists as arrays from the first entry, run-time fields as strings or null.
p = menu["profile"]
check(p["MusicOn"] is True and p["VibrationOn"] is False, "settings as booleans")
check(p["WeaponsLevelArray"] == [1, 0, 0, 0, 0, 0, 0], "weapon levels: %s" % p["WeaponsLevelArray"])
check(p["PlayerCash"] == 5000, "first-run cash")
check(p["CurrentScreen"] == "Main", "CurrentScreen Main")
check(p["TodaysDate"] == 20261223 or p["TodaysDate"] == "20261223", "today from --date: %s" % p["TodaysDate"])
check(any(line for line in first["log"]), "the first dump carries the start-up's console lines")
# The log and the effects are only what is new since the previous dump.
check(dumps[3]["log"] == [] and dumps[3]["audio"]["played"] == [], "a second dump in a row shows nothing new")
check(dumps[2]["frame"] == menu["frame"] + 1, "a tap runs one tick")
# Ticks each command runs: a swipe one per moved event, a wait up to the first tick at or past
# its time (33, then 66 ms), raw touches and shakes none.
script = """swipe 10 10 100 100 5
dump
wait 50
dump
wait 0
touch began 5 5
touch moved 6 6
touch ended 6 6
shake
dump
"""
status, dumps, err, docs = run_script(sys.argv[1], script)
check(status == 0, "tick script: exit 0, got %d: %s" % (status, err[-2000:]))
check([d["frame"] for d in dumps] == [5, 7, 7], "ticks run: %s" % [d["frame"] for d in dumps])
check([d["clock_ms"] for d in dumps] == [166, 233, 233], "clock: %s" % [d["clock_ms"] for d in dumps])
print("dump shape ok")
PY
