#!/usr/bin/env bash
# A bad line stops the run with its line number on standard error and exit status 2; the dumps
# before it have already been written.
set -euo pipefail
BUILD="$1"; SRC="$2"
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import os, subprocess, sys, tempfile
from simdriver import check, new_docs

sim = os.path.join(sys.argv[1], "brackenmaw-sim")
cases = [
    "bogus", "frames", "frames -1", "frames x", "frames 1 2", "wait", "wait soon",
    "touch began 1", "touch pressed 1 2", "touch began a b", "tap 1", "tap x 2",
    "swipe 1 2 3 4", "swipe 1 2 3 4 0", "shake now", "alert 1", "screenshot",
    "set", "set NoSuchThing 1", "set PlayerCash lots", "goto nowhere", "goto", "dump now", "quit now",
]
for bad in cases:
    docs = new_docs()
    script = "# header\ndump\n\n" + bad + "\ndump\n"
    proc = subprocess.run([sim, "--docs", docs], input=script, capture_output=True, text=True, timeout=60)
    check(proc.returncode == 2, "%r: exit 2, got %d" % (bad, proc.returncode))
    check("line 4" in proc.stderr, "%r: line number on stderr, got %r" % (bad, proc.stderr[-300:]))
    check(len(proc.stdout.splitlines()) == 1, "%r: the dump before the bad line is out, none after" % bad)

# Bad options stop before anything runs.
for args in (["--date", "2026-02-30"], ["--date", "yesterday"], ["--time", "25:00:00"], ["--time"], ["--what"]):
    proc = subprocess.run([sim, *args], input="dump\n", capture_output=True, text=True, timeout=60)
    check(proc.returncode == 2, "%s: exit 2, got %d" % (args, proc.returncode))
    check(proc.stdout == "", "%s: no dump" % args)

# A good script, from a file, ends with 0 at its end or at quit.
docs = new_docs()
path = os.path.join(docs, "script.txt")
with open(path, "w") as f:
    f.write("frames 2\ndump\nquit\nbogus\n")
proc = subprocess.run([sim, "--docs", docs, path], capture_output=True, text=True, timeout=60)
check(proc.returncode == 0, "quit ends the run before later lines: %d %s" % (proc.returncode, proc.stderr[-300:]))
check(len(proc.stdout.splitlines()) == 1, "one dump")
print("bad lines ok")
PY
