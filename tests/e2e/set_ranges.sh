#!/usr/bin/env bash
# The harness's set goes through the same ranges as loading: a value no save file can hold stops
# the run (its line, status 2) before any screen sees it; the values at the edges run, save, and
# the next start loads them without mending anything. A clock past the year 9999 saves a date the
# next start keeps.
set -euo pipefail
BUILD="$1"; SRC="$2"
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import json, os, subprocess, sys
from simdriver import check, new_docs

sim = os.path.join(sys.argv[1], "brackenmaw-sim")

def run(script, docs=None, date="2026-03-05", time="09:00:00"):
    docs = docs or new_docs()
    return docs, subprocess.run([sim, "--docs", docs, "--date", date, "--time", time], input=script,
                                capture_output=True, text=True, timeout=120)

refused = [
    "set WeaponsLevelArray 2 2147483647", "set WeaponsLevelArray 1 100", "set TotalKills 1500000000",
    "set PreviousScore 1500000000", "set BandLevelArray 2 1500000000", "set PlayerCash 2000000000000000",
    "set PlayerHighScore 9223372036854775807", "set SelectedLevel 9", "set Difficulty 0",
    "set SelectedWeapon 5", "set LastDate 100000101", "set TotalHeadShots -1",
]
for line in refused:
    # The issue's way to signed overflow: the setup screen with an impossible weapon level.
    docs, proc = run("frames 3\n%s\ngoto BattleSetup\nframes 30\nsave\nquit\n" % line)
    check(proc.returncode == 2, "%r: exit 2, got %d: %s" % (line, proc.returncode, proc.stderr[-300:]))
    check("line 2" in proc.stderr and "never holds" in proc.stderr, "%r: says why: %s" % (line, proc.stderr[-300:]))

# The edges run, and what they save loads as it is.
edges = ["set WeaponsLevelArray 2 99", "set SelectedWeapon 2", "set TotalKills 1000000000",
         "set PreviousScore 1000000000", "set BandLevelArray 2 1000000000",
         "set PlayerCash 1000000000000000", "set PlayerHighScore 1000000000000000",
         "set TotalHeadShots 2147483647", "set DailyScoreArray 1 1000000000"]
docs, proc = run("frames 3\n" + "\n".join(edges) + "\ngoto BattleSetup\nframes 30\nsave\nquit\n")
check(proc.returncode == 0, "edges run: %s" % proc.stderr[-500:])
_, again = run("frames 3\ndump\nquit\n", docs=docs)
check(again.returncode == 0, again.stderr[-500:])
mends = [l for l in again.stderr.splitlines() if l.startswith("Game data ") or "more than the" in l]
check(mends == [], "nothing the game wrote was mended: %s" % mends)
check(not any(n.endswith(".damaged") for n in os.listdir(docs)), "no damaged copy: %s" % os.listdir(docs))
p = json.loads(again.stdout.splitlines()[-1])["profile"]
check(p["TotalKills"] == 1000000000 and p["PlayerCash"] == 1000000000000000 and p["TotalHeadShots"] == 1000000000,
      "the caps read back: %s %s %s" % (p["TotalKills"], p["PlayerCash"], p["TotalHeadShots"]))
check(p["WeaponsLevelArray"][1] == 99 and p["SelectedWeapon"] == 2, "the weapon read back")

# Midnight at the end of the year 9999: the main menu takes the date, the save keeps it, and the
# next start finds nothing to mend.
docs, proc = run("wait 6000\nwait 60000\ngoto mainmenu\nframes 3\nsave\nquit\n", date="9999-12-31", time="23:59:30")
check(proc.returncode == 0, proc.stderr[-500:])
numbers = open(os.path.join(docs, "ZombieGameData.txt")).read().split()
check(numbers[11] == "99991231", "LastDate saved as 99991231, got %s" % numbers[11])
_, again = run("frames 3\nquit\n", docs=docs, date="9999-12-31")
mends = [l for l in again.stderr.splitlines() if l.startswith("Game data ")]
check(mends == [], "the date was kept: %s" % mends)
print("set ranges: %d values refused, the edges and a year-10000 clock read back unchanged" % len(refused))
PY
