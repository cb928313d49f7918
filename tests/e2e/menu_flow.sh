#!/usr/bin/env bash
# Boots on a fresh documents folder: the splash, the menu after 5000 ms with both files written,
# then each menu button opens its screen, whose Back button returns to the menu with its music on.
set -euo pipefail
BUILD="$1"; SRC="$2"
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import os, sys
from simdriver import Sim, check

sim = Sim(sys.argv[1], "--date", "2026-12-23", "--time", "10:00:00")
state = sim.dump()
check(state["scene"] == "openingScreen", "starts on the splash, got %s" % state["scene"])
check(sim.image(state, "Splash.png") is not None, "the splash shows Splash.png")
for name in ("ZombieSettingsData.txt", "ZombieGameData.txt"):
    check(os.path.getsize(os.path.join(sim.docs, name)) > 0, "first run writes " + name)

sim.send("wait 4966")
state = sim.dump()
check(state["scene"] == "openingScreen" and not state["transitioning"], "still the splash at 4966 ms")
sim.send("frames 1")
state = sim.dump()
check(state["clock_ms"] == 5000, "clock at 5000, got %s" % state["clock_ms"])
check(state["transitioning"] or state["scene"] == "mainmenu", "leaves the splash at 5000 ms")
state = sim.settle()
check(state["scene"] == "mainmenu", "the menu after the splash, got %s" % state["scene"])
check(state["profile"]["CurrentScreen"] == "Main", "CurrentScreen is Main")
check(state["audio"]["channels"]["1"] == {"file": "Sound/MainMenu.mp3", "state": "playing"},
      "menu music on channel 1: %s" % state["audio"]["channels"]["1"])

buttons = [("Interface/CampaignButton.png", "LevelSelection"), ("Interface/ShopButton.png", "Shop"),
           ("Interface/OptionsButton.png", "OptionsMenu"), ("Interface/CreditsButton.png", "CreditsMenu")]
for image, target in buttons:
    sim.tap_image(state, image)
    state = sim.dump()
    check("Sound/Pressed.mp3" in state["audio"]["played"] and "Sound/Pressed.wav" in state["audio"]["played"],
          "pressed and slide sounds for %s: %s" % (image, state["audio"]["played"]))
    sim.send("frames 1")
    check(sim.dump()["transitioning"], "%s slides over the menu" % target)
    state = sim.settle()
    check(state["scene"] == target, "%s leads to %s, got %s" % (image, target, state["scene"]))
    # Every screen the menu opens has its own way back; the Shop's follows CurrentScreen "Main".
    back = [i["file"] for i in state["images"] if i["file"].startswith("Interface/BackButton")]
    check(back, "%s shows a Back button: %s" % (target, [i["file"] for i in state["images"]]))
    sim.tap_image(state, back[0])
    state = sim.settle()
    check(state["scene"] == "mainmenu", "Back on %s returns to the menu, got %s" % (target, state["scene"]))
    check(state["audio"]["channels"]["1"] == {"file": "Sound/MainMenu.mp3", "state": "playing"},
          "menu music still on after %s: %s" % (target, state["audio"]["channels"]["1"]))

# The service button opens the dashboard over the menu, which stays.
sim.tap_image(state, "Interface/GameServiceLogo.png")
sim.send("frames 10")
state = sim.dump()
check(state["scene"] == "mainmenu" and not state["transitioning"], "the dashboard changes no scene")
check("Sound/Fade.mp3" in state["audio"]["played"], "the fade sound plays")
check("ACHIEVEMENTS" in state["texts"], "the achievements page shows: %s" % state["texts"][:5])
# The menu under the open dashboard takes no touches; the dashboard's own button closes it.
campaign = sim.image(state, "Interface/CampaignButton.png")
sim.send("tap %.2f %.2f" % ((campaign["x1"] + campaign["x2"]) / 2, (campaign["y1"] + campaign["y2"]) / 2), "frames 10")
state = sim.dump()
check(state["scene"] == "mainmenu" and not state["transitioning"], "Campaign is out of reach under the dashboard")
close = [i for i in state["images"] if i["file"].startswith("Interface/BackButton")]
check(close, "the dashboard has a close button")
x, y = (close[-1]["x1"] + close[-1]["x2"]) / 2, (close[-1]["y1"] + close[-1]["y2"]) / 2
sim.send("tap %.2f %.2f" % (x, y), "frames 10")
state = sim.dump()
check("ACHIEVEMENTS" not in state["texts"], "the dashboard closes")
check(state["scene"] == "mainmenu" and not state["transitioning"], "closing changes no scene")
sim.tap_image(state, "Interface/CampaignButton.png")
state = sim.settle()
check(state["scene"] == "LevelSelection", "the menu works again once the dashboard is closed")

status, out, err = sim.finish()
check(status == 0, "quit ends with 0, got %d: %s" % (status, err[-2000:]))
check(out == "", "nothing but dumps on standard output, got %r" % out[:200])
print("menu flow ok")
PY
