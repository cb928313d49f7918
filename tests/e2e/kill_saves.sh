#!/usr/bin/env bash
# The harness saves in a loop and is killed (SIGKILL) at 50 random moments. After each kill both
# save files and the achievements file parse, hold values one save of the game wrote (never a mix
# of two), nothing had to be repaired, and the next start sweeps away what the killed save left.
set -euo pipefail
BUILD="$1"; SRC="$2"
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import os, random, re, signal, subprocess, sys, time
from simdriver import check, new_docs

sim = os.path.join(sys.argv[1], "brackenmaw-sim")
docs = new_docs()
scripts = new_docs()
rng = random.Random(13)
written = {}  # cash -> (kills, sound) of the save that wrote it
written[5000] = (0, "true")  # the first-run file

def script(run):
    lines = ["frames 1"]
    for i in range(1, 3000):
        cash = 1000 + run * 100000 + i
        sound = "true" if i % 2 else "false"
        written[cash] = (run * 100000 + i, sound)
        lines += ["set PlayerCash %d" % cash, "set TotalKills %d" % (run * 100000 + i),
                  "set SoundOn %s" % sound, "save"]
    return "\n".join(lines) + "\nquit\n"

seen = set()  # the save files some run has written: once there, a kill may never take them away


def present(run, name):
    if os.path.exists(os.path.join(docs, name)):
        seen.add(name)
        return True
    # A busy machine can kill the first runs before the game has written anything.
    check(name not in seen, "run %d: %s was there before and is gone" % (run, name))
    return False


def check_files(run):
    names = os.listdir(docs)
    check(not any(n.endswith(".damaged") for n in names), "run %d: nothing was repaired: %s" % (run, names))
    if not present(run, "ZombieGameData.txt") or not present(run, "ZombieSettingsData.txt"):
        return
    game = open(os.path.join(docs, "ZombieGameData.txt")).read()
    check(re.fullmatch(r"\d+( \d+){58}", game) is not None, "run %d: game data is 59 numbers: %r" % (run, game[:300]))
    numbers = [int(n) for n in game.split()]
    cash, kills = numbers[8], numbers[16]
    check(cash in written and written[cash][0] == kills,
          "run %d: cash %d and kills %d come from one save" % (run, cash, kills))
    settings = open(os.path.join(docs, "ZombieSettingsData.txt")).read()
    words = settings.split(" ")
    check(len(words) == 4 and all(w in ("true", "false") for w in words), "run %d: settings %r" % (run, settings))
    state = os.path.join(docs, "GameServiceAchievements.txt")
    if os.path.exists(state):
        for line in open(state).read().splitlines():
            check(re.fullmatch(r"unlocked \d+ \d+|pending \d+", line) is not None, "run %d: achievements line %r" % (run, line))

kills = 0
for run in range(50):
    path = os.path.join(scripts, "run%d.txt" % run)
    with open(path, "w") as f:
        f.write(script(run))
    proc = subprocess.Popen([sim, "--docs", docs, "--date", "2026-12-24", "--time", "09:00:00", path],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(rng.uniform(0.05, 0.4))
    if proc.poll() is None:
        proc.send_signal(signal.SIGKILL)
        kills += 1
    proc.wait()
    check_files(run)

check(kills >= 40, "most runs were killed while saving: %d of 50" % kills)
check(len(seen) == 2, "the runs wrote both save files: %s" % sorted(seen))

# The next start loads the last save unchanged and leaves no temporary file behind.
proc = subprocess.run([sim, "--docs", docs, "--date", "2026-12-24"], input="frames 1\nquit\n",
                      capture_output=True, text=True, timeout=60)
check(proc.returncode == 0, proc.stderr[-2000:])
left = [n for n in os.listdir(docs) if n.endswith(".tmp")]
check(left == [], "temporary files left: %s" % left)
check_files(50)
# A second copy on the folder while one runs (the lock held here, as the running copy holds it)
# reads and writes nothing and quits cleanly.
import fcntl
before = {n: open(os.path.join(docs, n), "rb").read() for n in os.listdir(docs) if not n.startswith(".")}
with open(os.path.join(docs, ".brackenmaw.lock"), "a") as lock:
    fcntl.flock(lock, fcntl.LOCK_EX)
    proc = subprocess.run([sim, "--docs", docs], input="set PlayerCash 1\nsave\nquit\n",
                          capture_output=True, text=True, timeout=60)
check(proc.returncode == 0, "the second copy quits cleanly: %d" % proc.returncode)
check("another copy of the game holds" in proc.stderr, "the second copy says why: %s" % proc.stderr[-500:])
after = {n: open(os.path.join(docs, n), "rb").read() for n in os.listdir(docs) if not n.startswith(".")}
check(after == before, "the second copy changed the files")
print("kill test: %d kills, files whole after each" % kills)
PY
