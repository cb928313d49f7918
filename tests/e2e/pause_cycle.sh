#!/usr/bin/env bash
# Pausing a battle as a player does: the HUD pause button freezes the street; a health pack from the
# pause screen refills the life; the options there switch sound off (written to the settings file at
# once); back, resume, and the zombies move again, silently. A second pause quits to the main menu.
# Usage: pause_cycle.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"; SRC="$2"
if [ ! -x "$BUILD/brackenmaw-sim" ]; then
  echo "pause_cycle: $BUILD/brackenmaw-sim not built yet; skipping"
  exit 0
fi
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import os, sys, time
import autoplayer as ap
from simdriver import Sim, check

started = time.monotonic()
sim = Sim(sys.argv[1], "--date", "2026-12-23", "--time", "08:15:00", log_to_file=True)
settings_file = os.path.join(sim.docs, "ZombieSettingsData.txt")


def zombies(state):
    """Where every zombie stands and what it is doing."""
    return [(e["Name"], e["Action"], round(e["x"], 2), round(e["y"], 2), e["Position"], e["PosTimer"], e["AttackTimer"])
            for e in state["enemies"] if e.get("Type") == "Enemy"]


def tap_at_row(state, file, y):
    """Taps the image of that file whose centre lies nearest the given height (rows share a file)."""
    boxes = [i for i in state["images"] if i["file"] == file]
    if not boxes:
        sim.fail("no %s on screen" % file)
    box = min(boxes, key=lambda i: abs((i["y1"] + i["y2"]) / 2 - y))
    x, cy = ap.centre(box)
    sim.send("tap %.2f %.2f" % (x, cy))


def read_settings():
    with open(settings_file) as f:
        return f.read().split()


state = ap.boot_to_menu(sim)
sim.send("set PlayerHealthPacks 2")
state = sim.dump()
check(state["profile"]["PlayerHealthPacks"] == 2, "health packs not stocked")
check(read_settings() == ["true", "true", "true", "false"], "fresh settings file: %s" % read_settings())
state, _ = ap.menu_to_battle(sim, state)
state = ap.wait_for_play(sim)

# Stand still until the zombies have drawn some blood, with a few of them on the street.
waited = 0
while (state["battle"]["PlayerLife"] >= 100 or len(zombies(state)) < 3) and waited < 30000:
    sim.send("wait 250")
    waited += 250
    state = sim.dump()
life = state["battle"]["PlayerLife"]
check(0 < life < 100 and len(zombies(state)) >= 3, "no wound to heal (life %s) or no zombies about" % life)

# Pause: the street freezes while the clock runs on.
sim.tap_image(state, "HUDGraphics/PauseButton.png")
sim.send("frames 1")
state = sim.dump()
b = state["battle"]
check(b["Paused"], "the pause button did not pause")
check(sim.image(state, "HUDGraphics/PauseBG.png") is not None, "no pause screen")
check("x2" in state["texts"], "the pause screen does not count 2 health packs: %s" % state["texts"])
check("%d/100" % -(-life // 1) in state["texts"], "life %s not shown on the pause screen: %s" % (life, state["texts"]))
check(state["audio"]["channels"]["2"]["state"] == "paused", "level music not paused: %s" % state["audio"]["channels"])
frozen, clock = zombies(state), state["clock_ms"]
sim.send("wait 2000")
state = sim.dump()
check(state["clock_ms"] >= clock + 2000, "the clock stopped")
check(zombies(state) == frozen, "zombies moved while paused")
check(state["battle"]["PlayerLife"] == life, "life changed while paused")

# A health pack from the pause screen: full life, one pack fewer, saved.
tap_at_row(state, "SetupGraphics/Button.png", 110)
sim.send("frames 2")
state = sim.dump()
check(state["battle"]["PlayerLife"] == 100, "the health pack did not refill the life: %s" % state["battle"]["PlayerLife"])
check(state["profile"]["PlayerHealthPacks"] == 1, "health packs %s after one used" % state["profile"]["PlayerHealthPacks"])
check("x1" in state["texts"] and "100/100" in state["texts"], "pause screen not refreshed: %s" % state["texts"])
check(not state["battle"]["Untouched"], "healing left the no-healing merit standing")
check(any("Sound/" in f for f in state["audio"]["played"]), "no click for the health pack (sound still on)")

# Options from the pause screen: sound off, written at once.
sim.tap_image(state, "HUDGraphics/Options.png")
sim.send("frames 2")
state = sim.dump()
check(sim.image(state, "Options/OptionsMenuBG.png") is not None, "no options screen from the pause screen")
tap_at_row(state, "Options/OnBubble.png", 110 + 52)
sim.send("frames 2")
state = sim.dump()
check(state["profile"]["SoundOn"] is False, "sound still on")
check(state["profile"]["MusicOn"] is True, "music switched too")
check(read_settings() == ["true", "false", "true", "false"], "settings file after sound off: %s" % read_settings())
check(sim.image(state, "Options/OffBubble.png") is not None, "the sound switch does not show off")

sim.tap_image(state, "Interface/BackButtonLarge2.png")
sim.send("frames 2")
state = sim.dump()
check(sim.image(state, "HUDGraphics/PauseBG.png") is not None, "back did not return to the pause screen")
check(state["battle"]["Paused"], "back from the options resumed play")
check(zombies(state) == frozen, "zombies moved while in the options")

# Resume: play goes on where it stopped, with no sound effects now.
sim.tap_image(state, "HUDGraphics/Resume.png")
sim.send("frames 2")
state = sim.dump()
check(not state["battle"]["Paused"], "resume did not resume")
check(state["audio"]["played"] == [], "resume made a sound with sound off: %s" % state["audio"]["played"])
check(sim.image(state, "HUDGraphics/PauseBG.png") is None, "pause screen still up")
sim.send("wait 3000")
state = sim.dump()
check(zombies(state) != frozen, "zombies did not move again after resume")
check(state["battle"]["PlayerLife"] < 100, "the zombies did no harm after resume")
check(state["audio"]["played"] == [], "sound effects played with sound off: %s" % state["audio"]["played"])
check(state["audio"]["channels"]["2"]["state"] == "playing", "level music not playing again: %s" % state["audio"]["channels"])

# Pause again and quit to the main menu.
sim.tap_image(state, "HUDGraphics/PauseButton.png")
sim.send("frames 1")
state = sim.dump()
check(state["battle"]["Paused"], "second pause did not pause")
sim.tap_image(state, "HUDGraphics/Quit.png")
sim.send("wait 1500")
state = ap.wait_for_scene(sim, "mainmenu")
check(state["battle"] is None, "battle state after quitting")

saved = sim.saved_profile()
check(saved["SoundOn"] is False and saved["MusicOn"] is True, "saved sound/music %s/%s" % (saved["SoundOn"], saved["MusicOn"]))
check(saved["PlayerHealthPacks"] == 1, "saved health packs %s" % saved["PlayerHealthPacks"])

wall = time.monotonic() - started
check(wall < 30, "took %.1f s of wall time" % wall)
print("pause_cycle: ok (healed from %.1f, %.1f s wall)" % (life, wall))
PY
