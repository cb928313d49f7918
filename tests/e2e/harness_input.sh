#!/usr/bin/env bash
# The harness's input commands reach the game as a player's would: raw touch phases on a button,
# a swipe, shakes, and the answer to an open alert, which the dump shows while it is open.
set -euo pipefail
BUILD="$1"; SRC="$2"
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import sys
from simdriver import Sim, check

sim = Sim(sys.argv[1], "--date", "2026-12-23", "--time", "10:00:00")
sim.send("wait 6000")
state = sim.settle()
check(state["scene"] == "mainmenu", "at the menu")
shop = sim.image(state, "Interface/ShopButton.png")
x, y = (shop["x1"] + shop["x2"]) / 2, (shop["y1"] + shop["y2"]) / 2

# Held on the button: the pressed image shows; slid off and lifted outside: nothing happens.
sim.send("touch began %.2f %.2f" % (x, y))
state = sim.dump()
check(sim.image(state, "Interface/ShopButtonPressed.png") is not None, "pressed image while held")
sim.send("touch moved %.2f 40" % x, "touch ended %.2f 40" % x, "frames 15")
state = sim.dump()
check(state["scene"] == "mainmenu" and not state["transitioning"], "lifted off the button: no change")
check(sim.image(state, "Interface/ShopButtonPressed.png") is None, "the pressed image is gone")

# A swipe that starts and ends on the button is a release over it.
sim.send("swipe %.2f %.2f %.2f %.2f 4" % (x - 20, y, x + 20, y))
state = sim.settle()
check(state["scene"] == "Shop", "a swipe across the button ends over it: %s" % state["scene"])

# Shakes on the credits screen pay and answer with an alert; the harness picks its button.
sim.send("set PlayerCash 990", "goto CreditsMenu", "frames 2", "shake", "frames 1")
state = sim.dump()
check(state["profile"]["PlayerCash"] == 1000, "a shake pays 10: %s" % state["profile"]["PlayerCash"])
alert = state["alert"]
check(alert is not None and set(alert) == {"title", "message", "buttons"}, "the alert shows: %s" % alert)
check(alert["buttons"] and all(isinstance(b, str) for b in alert["buttons"]), "buttons by their labels")
sim.send("alert %d" % len(alert["buttons"]), "frames 2")
state = sim.dump()
check(state["alert"] is None, "answering closes the alert")

status, out, err = sim.finish()
check(status == 0, "ends with 0: %s" % err[-2000:])
print("harness input ok")
PY
