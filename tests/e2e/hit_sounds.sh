#!/usr/bin/env bash
# Blows a player can hear, through the harness: a blade battle fought until some zombies are down
# plays, besides the swipes' own whooshes, a blade landing for the strokes that land and a death
# for the zombies that die, in takes that never repeat back to back, and all in audio.played.
# Usage: hit_sounds.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"; SRC="$2"
if [ ! -x "$BUILD/brackenmaw-sim" ]; then
  echo "hit_sounds: $BUILD/brackenmaw-sim not built yet; skipping"
  exit 0
fi
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import sys
import autoplayer as ap
from simdriver import Sim, check

sim = Sim(sys.argv[1], "--date", "2026-12-23", "--time", "21:40:00")
state = ap.boot_to_menu(sim)
state, _ = ap.menu_to_battle(sim, state)
state = ap.wait_for_play(sim)
check(state["battle"]["WeaponUsageType"] == "Stamina", "not holding a blade: %s" % state["battle"]["EquippedWeapon"])

played = []
killed = 0
start = state["clock_ms"]
while killed < 4 and state["clock_ms"] - start < 60000:
    battle = state["battle"]
    if battle is None or battle["BattleOver"] or battle["PlayerLife"] <= 0:
        break
    killed = battle["EnemiesKilled"]
    target = ap.pick_target(state) if battle["GameState"] == "Gameplay" else None
    tired = battle["Stamina"] < 1 or (battle["Winded"] and battle["Stamina"] < 25)
    if target and not tired:
        _, x, y, half = target
        # Wide enough for the whoosh (a move of over 20 points), centred on the target.
        reach = min(24.0, x - 1.0, 479.0 - x)
        sim.send("swipe %.2f %.2f %.2f %.2f 2" % (x - reach, y, x + reach, y))
    else:
        sim.send("frames 5")
    state = sim.dump()
    played += state["audio"]["played"]

check(killed >= 4, "only %d zombies down in a minute of play" % killed)
hits = [f for f in played if f.startswith("Sound/HitBlade")]
deaths = [f for f in played if f.startswith("Sound/ZombieDeath")]
check(len(hits) >= killed, "%d blade hits heard for %d kills" % (len(hits), killed))
check(len(deaths) >= 1, "no death heard for %d kills" % killed)
check(len(set(hits)) >= 2, "a single take of the blade hit: %s" % sorted(set(hits)))
for a, b in zip(hits, hits[1:]):
    check(a != b, "the same blade hit twice running: %s" % a)
check(any(f.startswith("Sound/slash") for f in played), "the swipes' own whoosh went quiet")
status, _, err = sim.finish()
check(status == 0, "the harness ended with %s: %s" % (status, err))
print("hit_sounds: ok (%d hits, %d deaths heard for %d kills)" % (len(hits), len(deaths), killed))
PY
