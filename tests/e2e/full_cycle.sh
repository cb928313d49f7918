#!/usr/bin/env bash
# A whole campaign round as a player plays it, on a fresh documents folder: the menus into area 1,
# the battle fought to victory by swiping at the zombies the dump shows (no `set` decides anything),
# the result count-up, continue, the closing comic, and the level selection with area 2 open.
# Then the cash the result paid must be in the save file: a second run on the same folder reads it.
# Usage: full_cycle.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"; SRC="$2"
if [ ! -x "$BUILD/brackenmaw-sim" ]; then
  echo "full_cycle: $BUILD/brackenmaw-sim not built yet; skipping"
  exit 0
fi
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import sys, time
import autoplayer as ap
from simdriver import Sim, check

started = time.monotonic()
sim = Sim(sys.argv[1], "--date", "2026-12-23", "--time", "12:00:00", log_to_file=True)

state = ap.boot_to_menu(sim)
before = state["profile"]
check(before["HighestLevelUnlocked"] == 1 and before["SelectedLevel"] == 1, "a fresh profile starts at area 1")
cash_before = before["PlayerCash"]
best_before = before["DailyScoreArray"][0]

state, seen = ap.menu_to_battle(sim, state)
check(seen == ["LevelSelection", "BattleSetup", "ComicPanel", "sceneLoad", "gameplay"], "road into battle: %s" % seen)
state = ap.wait_for_play(sim)
check(state["battle"]["DailyScoreMax"] == best_before, "the battle starts from today's best")

# Fight: at most four minutes of game time.
state, stats = ap.fight(sim, max_game_ms=240000)
battle = state["battle"]
if not (battle and battle["BattleOver"] and battle["PlayerLife"] > 0):
    sim.fail("the battle was not won: life %s, killed %s of %s spawned, wave phase %s, camera presets left %s, "
             "%d swipes, game time %d ms"
             % (battle and battle["PlayerLife"], battle and battle["EnemiesKilled"], battle and battle["EnemiesSpawned"],
                battle and battle["WavePhase"], battle and len(battle["CameraPresets"]), stats.swipes, state["clock_ms"]))
check(battle["EnemiesKilled"] == battle["EnemiesSpawned"] and battle["EnemiesKilled"] > 0,
      "every zombie that came was killed (%d of %d)" % (battle["EnemiesKilled"], battle["EnemiesSpawned"]))
check(not battle["CameraPresets"], "the battle ended with camera positions left: %s" % battle["CameraPresets"])
check(sim.image(state, "HUDGraphics/VictoryScreenBG.png") is not None, "no result screen after the victory")
check(sim.image(state, "HUDGraphics/continue.png") is None, "continue shows before the count-up has finished")
result = battle["ResultScore"]
check(result > best_before, "the result (%d) beats today's best (%d)" % (result, best_before))

# The count-up ends on the battle's numbers; only then may the player go on.
state = ap.wait_for_continue(sim)
texts = state["texts"]
check("%05d" % battle["BattleScore"] in texts, "score %05d not counted up to; texts %s" % (battle["BattleScore"], texts))
check("%05d" % result in texts, "result %05d not counted up to; texts %s" % (result, texts))
check("%05d" % (result - best_before) in texts, "cash earned %05d not shown; texts %s" % (result - best_before, texts))
profile = state["profile"]
check(profile["HighestLevelUnlocked"] == 2, "area 2 not unlocked: %s" % profile["HighestLevelUnlocked"])
check(profile["SelectedLevel"] == 2, "area 2 not selected: %s" % profile["SelectedLevel"])
check(profile["PlayerCash"] == cash_before + result - best_before,
      "cash %d, expected %d + %d - %d" % (profile["PlayerCash"], cash_before, result, best_before))
check(profile["DailyScoreArray"][0] == result, "today's best of area 1 is %s, not %d" % (profile["DailyScoreArray"][0], result))

sim.tap_image(state, "HUDGraphics/continue.png")
sim.send("frames 2")
state = sim.dump()
check(state["scene"] == "ComicPanel", "continue did not lead to the closing comic (got %s)" % state["scene"])
state = ap.wait_for_scene(sim, "ComicPanel")
check(sim.image(state, "CutScenes/cutScene1end.png") is not None, "not the closing comic of area 1")
state = ap.wait_for_scene(sim, "LevelSelection", max_ms=20000)
# Area 2 open and chosen, area 1 open but no longer chosen.
check(sim.image(state, "LevelSelectGraphics/Preview2b.png") is not None, "area 2 is not chosen on the level selection")
check(sim.image(state, "LevelSelectGraphics/Preview1a.png") is not None, "area 1 is not shown open")
check("SEWER" in state["texts"], "the level selection does not name area 2: %s" % state["texts"])
profile = state["profile"]
check(profile["HighestLevelUnlocked"] == 2 and profile["SelectedLevel"] == 2, "level selection lost area 2")
cash_after = profile["PlayerCash"]
check(cash_after > cash_before, "cash did not grow: %d -> %d" % (cash_before, cash_after))

# What was saved is what the next start reads.
saved = sim.saved_profile()
check(saved["PlayerCash"] == cash_after, "saved cash %d, shown %d" % (saved["PlayerCash"], cash_after))
check(saved["HighestLevelUnlocked"] == 2 and saved["SelectedLevel"] == 2, "saved levels %s/%s"
      % (saved["HighestLevelUnlocked"], saved["SelectedLevel"]))
check(saved["DailyScoreArray"][0] == result, "saved best of area 1 %s" % saved["DailyScoreArray"][0])

wall = time.monotonic() - started
check(wall < 60, "took %.1f s of wall time" % wall)
print("full_cycle: ok (won in %d swipes, %.1f s of game time, lowest life %.1f, result %d, cash %d -> %d, %.1f s wall)"
      % (stats.swipes, (battle["BattleTime"] or 0) / 1000.0, stats.min_life, result, cash_before, cash_after, wall))
PY
