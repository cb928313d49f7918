#!/usr/bin/env bash
# `set` calls the profile's real setters (their achievement rules apply), `save` writes both files,
# and a second run on the same documents folder starts from what was saved. `screenshot` writes a
# PNG of the frame; one that cannot be written is a bad line.
set -euo pipefail
BUILD="$1"; SRC="$2"
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import os, struct, subprocess, sys, tempfile
from simdriver import check, new_docs

sim = os.path.join(sys.argv[1], "brackenmaw-sim")
docs = new_docs()
shot = os.path.join(docs, "menu.png")

def run(script):
    proc = subprocess.run([sim, "--docs", docs, "--date", "2026-12-23", "--time", "09:00:00"], input=script,
                          capture_output=True, text=True, timeout=120)
    return proc, [__import__("json").loads(l) for l in proc.stdout.splitlines()]

proc, dumps = run("wait 6000\nset PlayerCash 123456789012\nset TotalKills 150\nset WeaponsLevelArray 3 7\n"
                  "set MusicOn false\nsave\nscreenshot %s\ndump\n" % shot)
check(proc.returncode == 0, "first run: %s" % proc.stderr[-2000:])
d = dumps[-1]
check(d["profile"]["PlayerCash"] == 123456789012, "64-bit cash: %s" % d["profile"]["PlayerCash"])
check(d["profile"]["WeaponsLevelArray"][2] == 7, "weapon 3 at level 7: %s" % d["profile"]["WeaponsLevelArray"])
check(d["profile"]["MusicOn"] is False, "music switched off")
check(d["service"]["unlocked"] == [1038532, 1038542], "150 kills report 50 and 100: %s" % d["service"]["unlocked"])

with open(shot, "rb") as f:
    head = f.read(24)
check(head[:8] == b"\x89PNG\r\n\x1a\n", "screenshot is a PNG")
width, height = struct.unpack(">II", head[16:24])
check((width, height) == (960, 640), "screenshot at twice the logical screen: %dx%d" % (width, height))

proc, dumps = run("wait 6000\ndump\n")
check(proc.returncode == 0, "second run: %s" % proc.stderr[-2000:])
p = dumps[-1]["profile"]
check(p["PlayerCash"] == 123456789012 and p["WeaponsLevelArray"][2] == 7 and p["MusicOn"] is False,
      "the second run starts from the saved profile")
check(dumps[-1]["audio"]["channels"]["1"]["state"] == "stopped", "with music off the menu starts none")

proc, _ = run("screenshot %s\n" % os.path.join(docs, "no", "such", "folder", "x.png"))
check(proc.returncode == 2 and "line 1" in proc.stderr, "an unwritable screenshot is a bad line: %d %s"
      % (proc.returncode, proc.stderr[-300:]))
print("profile set ok")
PY
