#!/usr/bin/env bash
# The chainsaw as a player hears it, through the harness: the motor's loop runs on its own channel
# from the touch that starts it to the lift that stops it, started once however long the sawing
# goes on, with a sawing accent on the strokes; a pause silences it and ends the stroke, so Resume
# waits for a new touch; leaving the battle mid-stroke leaves none of its sound behind.
# Usage: chainsaw_motor.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"; SRC="$2"
if [ ! -x "$BUILD/brackenmaw-sim" ]; then
  echo "chainsaw_motor: $BUILD/brackenmaw-sim not built yet; skipping"
  exit 0
fi
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import sys
import autoplayer as ap
from simdriver import Sim, check

sim = Sim(sys.argv[1], "--date", "2026-12-23", "--time", "21:40:00")
MOTOR = "Sound/Chainsaw.mp3"
CUT = "Sound/ChainsawCut.mp3"

state = ap.boot_to_menu(sim)
sim.send("set WeaponsLevelArray 5 1", "set SelectedWeapon 5", "save")
state, _ = ap.menu_to_battle(sim, state)
state = ap.wait_for_play(sim)
check(state["battle"]["EquippedWeapon"] == "Chainsaw", "not holding the chainsaw: %s" % state["battle"]["EquippedWeapon"])
check(state["audio"]["motor"]["state"] == "stopped", "a motor sound before the motor runs: %s" % state["audio"]["motor"])
check(state["battle"]["Fuel"] >= 30, "too little fuel to saw: %s" % state["battle"]["Fuel"])

# Saw back and forth across the street for two seconds, the finger never lifting.
sim.send("touch began 240 220")
played = []
for i in range(20):
    sim.send("touch moved %d 220" % (200 if i % 2 else 280), "wait 100")
    state = sim.dump()
    played += state["audio"]["played"]
    check(state["battle"]["ChainsawRunning"], "the motor stopped while sawing (step %d)" % i)
    check(state["audio"]["motor"] == {"file": MOTOR, "state": "playing"}, "motor channel: %s" % state["audio"]["motor"])
check(played.count(MOTOR) == 1, "the motor loop started %d times" % played.count(MOTOR))
check(played.count(CUT) >= 5, "only %d sawing accents in two seconds of strokes" % played.count(CUT))

# The finger lifts: the motor and its sound stop together.
sim.send("touch ended 280 220", "frames 1")
state = sim.dump()
check(not state["battle"]["ChainsawRunning"], "the motor runs on after the lift")
check(state["audio"]["motor"]["state"] == "stopped", "the motor sound runs on: %s" % state["audio"]["motor"])

# Started again and paused with the finger down: silent while paused.
sim.send("touch began 240 220", "touch moved 280 220", "frames 1")
state = sim.dump()
check(state["audio"]["motor"]["state"] == "playing", "the motor did not start again: %s" % state["audio"]["motor"])
sim.tap_image(state, "HUDGraphics/PauseButton.png")
sim.send("frames 1")
state = sim.dump()
check(state["battle"]["Paused"], "the pause button did not pause")
check(state["audio"]["motor"]["state"] == "stopped", "the motor sounds through the pause: %s" % state["audio"]["motor"])

# The finger lifts while the pause screen is up; Resume brings back no motor and draws no fuel.
sim.send("touch ended 280 220", "frames 1")
sim.tap_image(state, "HUDGraphics/Resume.png")
sim.send("frames 30")
state = sim.dump()
check(not state["battle"]["Paused"], "Resume did not resume")
fuel = state["battle"]["Fuel"]
check(not state["battle"]["ChainsawRunning"], "the saw runs after Resume with no finger down")
check(state["audio"]["motor"]["state"] == "stopped", "the motor sounds after Resume: %s" % state["audio"]["motor"])
sim.send("frames 30")
check(sim.dump()["battle"]["Fuel"] == fuel, "fuel drawn after Resume with no finger down")

# Sawing again, the battle is left at once for another scene: its motor and its music stop there.
sim.send("touch began 240 220", "touch moved 280 220", "frames 1")
check(sim.dump()["audio"]["motor"]["state"] == "playing", "the motor did not start after Resume")
sim.send("goto LevelSelection", "frames 2")
state = sim.dump()
check(state["scene"] == "LevelSelection", "still in %s" % state["scene"])
check(state["audio"]["motor"]["state"] == "stopped", "the motor runs on in the next scene")
check(state["audio"]["channels"]["2"]["state"] == "stopped", "the level music plays on in the next scene")
status, _, err = sim.finish()
check(status == 0, "the harness ended with %s: %s" % (status, err))
print("chainsaw_motor: ok (%d accents over one motor start)" % played.count(CUT))
PY
