#!/usr/bin/env bash
# What stands in the documents folder can be anything: a FIFO, a link or a folder at a save's or the
# lock's name, a lock file removed while the game runs, the folder itself removed, files of other
# programs. The harness never hangs on any of them, never writes over what it could not read, never
# lets two copies write the same saves, and sweeps away only its own leftovers.
set -euo pipefail
BUILD="$1"; SRC="$2"
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import os, stat, subprocess, sys, time
from simdriver import Sim, check, new_docs

build = sys.argv[1]
sim = os.path.join(build, "brackenmaw-sim")
SAVES = ["ZombieSettingsData.txt", "ZombieGameData.txt", "GameServiceAchievements.txt"]

def run(docs, script="frames 1\nquit\n"):
    try:
        return subprocess.run([sim, "--docs", docs, "--date", "2026-12-24"], input=script,
                              capture_output=True, text=True, timeout=10)
    except subprocess.TimeoutExpired:
        check(False, "the harness hung on %s" % sorted(os.listdir(docs)))

# A FIFO at a save's name: refused at once, said so, kept, and the other files save as ever.
for name in SAVES:
    docs = new_docs()
    os.mkfifo(os.path.join(docs, name))
    proc = run(docs, "frames 1\nalert 1\nset PlayerCash 777\nset SoundOn false\nsave\nquit\n")
    check(proc.returncode == 0, "%s FIFO: exit %d: %s" % (name, proc.returncode, proc.stderr[-500:]))
    check("a FIFO stands in its place" in proc.stderr, "%s FIFO: said so" % name)
    check(stat.S_ISFIFO(os.lstat(os.path.join(docs, name)).st_mode), "%s: the FIFO is never written over" % name)
    for other in SAVES[:2]:
        if other != name:
            check(os.path.isfile(os.path.join(docs, other)), "%s FIFO: %s still saves" % (name, other))

# Something other than a lock file at the lock's name: the game cannot be sure it is alone, so it
# says so and writes nothing.
def plant_folder(p): os.mkdir(p)
def plant_link(p): os.symlink("elsewhere", p)
def plant_fifo(p): os.mkfifo(p)
for what, plant in [("a folder", plant_folder), ("a link", plant_link), ("a FIFO", plant_fifo)]:
    docs = new_docs()
    plant(os.path.join(docs, ".brackenmaw.lock"))
    proc = run(docs, "set PlayerCash 1\nsave\nquit\n")
    check(proc.returncode == 0, "%s at the lock: exit %d" % (what, proc.returncode))
    check("cannot lock" in proc.stderr.lower(), "%s at the lock: said so: %s" % (what, proc.stderr[-500:]))
    left = [n for n in os.listdir(docs) if n != ".brackenmaw.lock"]
    check(left == [], "%s at the lock: nothing written: %s" % (what, left))

# The lock file removed while a copy runs: a second copy is still kept out (the folder itself is
# locked), and the first makes its lock file again and saves on.
docs = new_docs()
first = Sim(build, "--date", "2026-12-24", docs=docs)
first.send("frames 1", "set PlayerCash 4321", "save")
first.dump()
os.remove(os.path.join(docs, ".brackenmaw.lock"))
second = run(docs, "set PlayerCash 1\nsave\nquit\n")
check("another copy of the game holds" in second.stderr, "the second copy is kept out: %s" % second.stderr[-500:])
first.send("set PlayerCash 5555", "save")
d = first.dump()
check(d["alert"] is None, "the first copy saves on: %s" % d["alert"])
numbers = open(os.path.join(docs, "ZombieGameData.txt")).read().split()
check(numbers[8] == "5555", "the file holds the first copy's last save: %s" % numbers[8])
check(os.path.isfile(os.path.join(docs, ".brackenmaw.lock")), "the lock file is there again")
second = run(docs, "set PlayerCash 1\nsave\nquit\n")
check("another copy of the game holds" in second.stderr, "a second copy is still kept out")
first.finish()

# The folder removed while a copy runs: a new copy on the new folder runs alone, and the first
# never writes over it. (Without a second copy the first makes the folder again and saves on.)
docs = new_docs()
first = Sim(build, "--date", "2026-12-24", docs=docs)
first.send("frames 1", "set PlayerCash 4321", "save")
first.dump()
subprocess.run(["rm", "-rf", docs], check=True)
os.mkdir(docs)
second = Sim(build, "--date", "2026-12-24", docs=docs)
second.send("frames 1", "set PlayerCash 2222", "save")
second.dump()
first.send("set PlayerCash 5555", "save")
d = first.dump()
check(d["alert"] is not None and d["alert"]["title"] == "NOT SAVED", "the first copy stops saving")
check(open(os.path.join(docs, "ZombieGameData.txt")).read().split()[8] == "2222", "the second copy's save stands")
first.finish()
second.finish()

# The sweep at start: the game's own leftovers of a process that is gone go; files of other
# programs, and a temporary file whose process still runs, stay.
docs = new_docs()
gone = subprocess.Popen(["true"]); gone.wait()
mine = ".ZombieGameData.txt.%d.1.abc123.tmp" % gone.pid
others = [".notes.tmp", ".x.tmp", ".ZombieGameData.txt.%d.1.abc123.tmp" % os.getpid()]
for n in [mine] + others:
    open(os.path.join(docs, n), "w").write("someone's")
proc = run(docs)
check(proc.returncode == 0, proc.stderr[-500:])
check(not os.path.exists(os.path.join(docs, mine)), "the game's own leftover is swept")
for n in others:
    check(os.path.exists(os.path.join(docs, n)), "%s is not the game's to remove" % n)

print("odd files: FIFOs, planted locks, a lost lock, a removed folder and the sweep all held")
PY
