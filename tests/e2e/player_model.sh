#!/usr/bin/env bash
# The new-player model: it decides from what the screen shows only, keeps a human pace, and a
# battle it plays ends one way or the other. Two short battles; the win-rate table over many
# seeds is a longer run of tests/e2e/playermodel.py by hand.
# Usage: player_model.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"; SRC="$2"
if [ ! -x "$BUILD/brackenmaw-sim" ]; then
  echo "player_model: $BUILD/brackenmaw-sim not built yet; skipping"
  exit 0
fi
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import copy, sys
import playermodel as pm
from simdriver import Sim, check

build = sys.argv[1]


real_choose = pm.choose
decisions = []


def screen_only_choose(state):
    """Every decision must come out the same from a view that holds nothing but the screen."""
    screen = {"images": copy.deepcopy(state["images"]), "texts": list(state.get("texts", []))}
    picked = real_choose(state)
    check(real_choose(screen) == picked, "a decision changed when the dump's records were taken away")
    decisions.append(picked)
    return picked


pm.choose = screen_only_choose

for area, level, seed in ((1, 3, 2), (2, 1, 3)):
    decisions.clear()
    sim = Sim(build, "--date", "2026-12-23", "--time", "08:%02d:00" % seed, log_to_file=True)
    pm.start_battle(sim, area, 1, 1, level)
    player = pm.Player(seed)
    result = pm.play_battle(sim, player, max_game_ms=240000)
    state = sim.dump()
    status, _, _ = sim.finish()
    check(status == 0, "the harness ended with %d" % status)
    check(result in ("won", "lost"), "area %d: the battle did not end (%s)" % (area, result))
    aimed = sum(1 for d in decisions if d is not None)
    check(aimed > 20, "area %d: the model found almost nothing to swipe (%d)" % (area, aimed))
    seconds = (state["clock_ms"] - 5600) / 1000.0
    rate = player.swipes / seconds
    check(1.0 < rate <= 4.0, "area %d: %.2f swipes a second" % (area, rate))
    print("player_model: area %d, knife level %d: %s after %.0f s, %.2f swipes a second"
          % (area, level, result, seconds, rate))
PY
echo "player_model: ok"
