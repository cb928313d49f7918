#!/usr/bin/env bash
# Losing a battle as a player who stops fighting: a couple of shotgun shots and one chainsaw stroke
# use up some supplies, then nothing; the zombies take the last of the life, the game-over screen
# comes up, and Replay leads through the loading screen back to the battle setup. A second battle
# lost the same way ends with Quit, which leads to the main menu. Each way out keeps the fuel and
# ammunition the battle left, in the save file too.
# Usage: defeat_cycle.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"; SRC="$2"
if [ ! -x "$BUILD/brackenmaw-sim" ]; then
  echo "defeat_cycle: $BUILD/brackenmaw-sim not built yet; skipping"
  exit 0
fi
PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import math, sys, time
import autoplayer as ap
from simdriver import Sim, check

started = time.monotonic()
sim = Sim(sys.argv[1], "--date", "2026-12-23", "--time", "21:30:00", log_to_file=True)


def equip(state, name):
    """Opens the weapon panel and picks a weapon from it."""
    sim.tap_image(state, "HUDGraphics/ShowItemsButton.png")
    sim.send("wait 600")
    state = sim.dump()
    sim.tap_image(state, "HUDGraphics/%sIconButton.png" % name)
    sim.send("frames 2")
    state = sim.dump()
    check(state["battle"]["EquippedWeapon"] == name, "%s not in hand: %s" % (name, state["battle"]["EquippedWeapon"]))
    return state


def use_some_supplies(state, shots):
    """Fires the shotgun `shots` times into the street and runs the chainsaw through one stroke."""
    state = equip(state, "Shotgun")
    ammo = state["battle"]["Ammo"]
    for _ in range(shots):
        sim.send("tap 440 70", "wait 300")  # into the sky, clear of the street
    state = sim.dump()
    check(state["battle"]["Ammo"] == ammo - shots, "ammo %s after %d shots from %s" % (state["battle"]["Ammo"], shots, ammo))
    state = equip(state, "Chainsaw")
    fuel = state["battle"]["Fuel"]
    sim.send("swipe 300 62 470 62 6")
    state = sim.dump()
    check(state["battle"]["Fuel"] < fuel, "the chainsaw stroke used no fuel (%s)" % fuel)
    return state


def wait_for_game_over(max_game_ms=300000):
    """Does nothing until the zombies have won and the game-over buttons are up."""
    state = sim.dump()
    start = state["clock_ms"]
    while sim.image(state, "HUDGraphics/Replay.png") is None:
        if state["clock_ms"] - start > max_game_ms:
            b = state["battle"]
            sim.fail("no game-over screen after %d ms of standing still (life %s)"
                     % (max_game_ms, b and b["PlayerLife"]))
        sim.send("wait 500")
        state = sim.dump()
    return state


def lose(state, shots):
    state = ap.wait_for_play(sim)
    check(state["battle"]["PlayerLife"] == 100, "the battle starts at full life")
    state = use_some_supplies(state, shots)
    state = wait_for_game_over()
    b = state["battle"]
    check(b["PlayerLife"] <= 0 and b["BattleOver"], "game over while alive: life %s" % b["PlayerLife"])
    for file in ("HUDGraphics/GameOverScreenBG.png", "HUDGraphics/GameOverText.png", "HUDGraphics/Quit.png"):
        check(sim.image(state, file) is not None, "%s not on the game-over screen" % file)
    check(b["EnemiesKilled"] == 0, "a player who did nothing killed %d zombies" % b["EnemiesKilled"])
    return state


def supplies(b):
    return math.ceil(b["Fuel"]), math.ceil(b["Ammo"])


# A first battle, lost; the weapons to spend supplies with are bought beforehand.
state = ap.boot_to_menu(sim)
sim.send("set WeaponsLevelArray 5 1", "set WeaponsLevelArray 6 1", "save")
state = sim.dump()
state, _ = ap.menu_to_battle(sim, state)
state = lose(state, shots=2)
fuel, ammo = supplies(state["battle"])
check(ammo == 18, "18 shells left, not %d" % ammo)

# Replay: the loading screen, then the battle setup.
sim.tap_image(state, "HUDGraphics/Replay.png")
sim.send("frames 2")
state = sim.dump()
check(state["scene"] == "sceneLoad", "Replay did not lead to the loading screen (got %s)" % state["scene"])
state = ap.wait_for_scene(sim, "sceneLoad")
check(any(i["file"].startswith("Interface/Tip") for i in state["images"]), "no tip on the loading screen")
state = ap.wait_for_scene(sim, "BattleSetup")
profile = state["profile"]
check((profile["RemainingPlayerFuel"], profile["RemainingPlayerAmmo"]) == (fuel, ammo),
      "kept fuel/ammo %s/%s, battle left %d/%d" % (profile["RemainingPlayerFuel"], profile["RemainingPlayerAmmo"], fuel, ammo))

# A second battle from the setup, lost too, then Quit.
state = ap.tap_and_settle(sim, state, "LevelSelectGraphics/PlayButton.png")
if state["scene"] == "ComicPanel":
    sim.send("wait 1000", "tap 240 160", "frames 2")
state = ap.wait_for_scene(sim, "gameplay")
check(state["battle"]["Ammo"] == ammo and math.ceil(state["battle"]["Fuel"]) == fuel,
      "the second battle did not start with what the first left")
state = lose(state, shots=1)
fuel2, ammo2 = supplies(state["battle"])
check(ammo2 == ammo - 1 and fuel2 < fuel, "second battle left %d/%d after %d/%d" % (fuel2, ammo2, fuel, ammo))
sim.tap_image(state, "HUDGraphics/Quit.png")
sim.send("wait 1500")
state = ap.wait_for_scene(sim, "mainmenu")
check(state["battle"] is None, "battle state outside the battle")
profile = state["profile"]
check((profile["RemainingPlayerFuel"], profile["RemainingPlayerAmmo"]) == (fuel2, ammo2),
      "after Quit fuel/ammo %s/%s, battle left %d/%d" % (profile["RemainingPlayerFuel"], profile["RemainingPlayerAmmo"], fuel2, ammo2))

# Saved, not only held: a new start on the same folder reads the same supplies.
saved = sim.saved_profile()
check((saved["RemainingPlayerFuel"], saved["RemainingPlayerAmmo"]) == (fuel2, ammo2),
      "saved fuel/ammo %s/%s, expected %d/%d" % (saved["RemainingPlayerFuel"], saved["RemainingPlayerAmmo"], fuel2, ammo2))

wall = time.monotonic() - started
check(wall < 30, "took %.1f s of wall time" % wall)
print("defeat_cycle: ok (fuel/ammo 100/20 -> %d/%d -> %d/%d, %.1f s wall)" % (fuel, ammo, fuel2, ammo2, wall))
PY
