#!/usr/bin/env bash
# Numbers outside what a command can take stop the run like any bad line (its line number, status 2)
# instead of running for ever or wrapping round onto another entry. Numbers at the edge still run.
# The dump writes the dates as whole numbers.
set -euo pipefail
BUILD="$1"; SRC="$2"
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import json, os, subprocess, sys
from simdriver import check, new_docs

sim = os.path.join(sys.argv[1], "brackenmaw-sim")

def run(script, timeout=60):
    return subprocess.run([sim, "--docs", new_docs(), "--date", "2026-03-05"], input=script,
                          capture_output=True, text=True, timeout=timeout)

too_big = [
    "wait 1e23", "wait 3.6e7001", "wait 360000001",
    "frames 9223372036854775807", "frames 1080001", "frames 99999999999999999999",
    "swipe 100 200 300 200 9223372036854775807",
    "set WeaponsLevelArray 4294967297 50", "set WeaponsLevelArray -4294967295 50",
    "set DailyScoreArray 9223372036854775807 5",
]
for bad in too_big:
    try:
        proc = run("dump\n" + bad + "\ndump\n")
    except subprocess.TimeoutExpired:
        check(False, "%r: the harness never returned" % bad)
    check(proc.returncode == 2, "%r: exit 2, got %d" % (bad, proc.returncode))
    check("line 2" in proc.stderr, "%r: line number on stderr, got %r" % (bad, proc.stderr[-300:]))
    check(len(proc.stdout.splitlines()) == 1, "%r: the dump before the bad line is out, none after" % bad)

# The wrapped index must not have reached weapon 1 either (it would, as 4294967297 mod 2^32 = 1).
proc = run("set WeaponsLevelArray 4294967297 50\n")
check(proc.returncode == 2, "wrapped index refused")

# In range still works.
proc = run("frames 3\nwait 6000\nset WeaponsLevelArray 1 50\ndump\n")
check(proc.returncode == 0, "in-range numbers run: %s" % proc.stderr[-300:])
d = json.loads(proc.stdout.splitlines()[-1])
check(d["profile"]["WeaponsLevelArray"][0] == 50, "weapon 1 set: %s" % d["profile"]["WeaponsLevelArray"])

# Dates are whole numbers, today's as much as the last reset's.
p = d["profile"]
check(type(p["TodaysDate"]) is int and p["TodaysDate"] == 20260305, "TodaysDate a whole number: %r" % p["TodaysDate"])
check(type(p["LastDate"]) is int, "LastDate a whole number: %r" % p["LastDate"])
print("number ranges ok")
PY
