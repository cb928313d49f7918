#!/usr/bin/env bash
# The human-like player fights area 1 with the starting knife, at Rookie, from a fresh profile: it
# must land its slashes (kill most of what comes) and stay human: it acts on a view 200 to 300 ms
# old, swipes at most four times a second, and sees nothing but the screen.
# The long table of win rates is `player_model.py --table`, not run here.
# Usage: player_model.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"; SRC="$2"
if [ ! -x "$BUILD/brackenmaw-sim" ]; then
  echo "player_model: $BUILD/brackenmaw-sim not built yet; skipping"
  exit 0
fi
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import sys, time
import player_model as pm
from simdriver import Sim, check

started = time.monotonic()
sim = Sim(sys.argv[1], "--date", pm.day_of(2), "--time", "10:00:00", log_to_file=True)
state = pm.enter_battle(sim, 1, 1)
check(state["scene"] == "gameplay", "not in the battle: %s" % state["scene"])

view = pm.screen_view(state)
check(set(view) == {"scene", "clock_ms", "images", "texts"}, "the model is shown more than the screen: %s" % sorted(view))

model = pm.PlayerModel(seed=1002)
result = pm.play(sim, model)
status, _, _ = sim.finish()
check(status == 0, "the harness ended with %d" % status)
print(result)

check(result["killed"] >= 20, "the model landed too few slashes: %s" % result)
check(result["swipes"] > 0, "the model never swiped")
ages = [now - seen for now, seen in model.actions]
check(min(ages) >= 200 and max(ages) <= 300 + pm.TICK_MS, "acted on views %.0f..%.0f ms old" % (min(ages), max(ages)))
gaps = [b[0] - a[0] for a, b in zip(model.actions, model.actions[1:])]
check(min(gaps) >= 250, "two swipes %.0f ms apart: more than four a second" % min(gaps))
# Swiping without a break (a zombie in view all along), it keeps at least two a second.
steady = sorted(gaps)[len(gaps) // 2]
check(steady <= 500 + pm.TICK_MS, "median gap %.0f ms: fewer than two swipes a second" % steady)
check(time.monotonic() - started < 20, "took %.1f s" % (time.monotonic() - started))
PY
