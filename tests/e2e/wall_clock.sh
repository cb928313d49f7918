#!/usr/bin/env bash
# --date and --time set the device's calendar and wall clock, which move on with the game's clock:
# a menu entered after midnight starts the new day's records and saves them.
set -euo pipefail
BUILD="$1"; SRC="$2"
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import os, sys
from simdriver import run_script, check

script = """wait 6000
set DailyScoreArray 2 500
dump
wait 3000
goto mainmenu
dump
wait 2000
goto mainmenu
dump
"""
status, dumps, err, docs = run_script(sys.argv[1], script, "--date", "2026-12-31", "--time", "23:59:50")
check(status == 0, "exit 0: %s" % err[-2000:])
before, still, after = (d["profile"] for d in dumps)
check(before["TodaysDate"] in (20261231, "20261231"), "today from --date: %s" % before["TodaysDate"])
check(before["DailyScoreArray"][1] == 500, "the day's record is set")
check(still["TodaysDate"] == before["TodaysDate"] and still["DailyScoreArray"][1] == 500,
      "at 23:59:59 the day and its records hold")
check(after["TodaysDate"] in (20270101, "20270101"), "past midnight it is the next day: %s" % after["TodaysDate"])
check(after["DailyScoreArray"][1] == 0 and after["LastDate"] == 20270101, "the new day clears the records")
with open(os.path.join(docs, "ZombieGameData.txt")) as f:
    check("20270101" in f.read().split(), "the cleared day is saved at once")
print("wall clock ok")
PY
