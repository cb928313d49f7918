"""A scripted player for brackenmaw-sim: walks the menus by the images on screen and fights a battle
the way a finger would, reading each dump for where the zombies stand and swiping across them.

Shared by the end-to-end scripts; it only ever sends input a player could give (taps, swipes,
waiting), never a `set` that decides how a battle ends.
"""

import math

# The play area starts under the HUD strip; a slash above it does nothing.
PLAY_TOP = 52
# Frames to let pass when there is nothing worth swiping at.
IDLE_FRAMES = 3


def boot_to_menu(sim):
    """Splash screens, then the main menu."""
    sim.send("wait 5200", "wait 1500")
    state = sim.settle()
    expect_scene(sim, state, "mainmenu")
    return state


def expect_scene(sim, state, scene):
    if state["scene"] != scene or state["transitioning"]:
        sim.fail("expected scene %s, got %s (transitioning %s); images: %s"
                 % (scene, state["scene"], state["transitioning"], [i["file"] for i in state["images"]][:30]))


def tap_and_settle(sim, state, image_file, wait_ms=1500):
    sim.tap_image(state, image_file)
    sim.send("wait %d" % wait_ms)
    return sim.settle()


def wait_for_scene(sim, scene, max_ms=15000, step_ms=100):
    """Waits until the scene is on screen with no transition running; returns the dump."""
    waited = 0
    state = sim.dump()
    while (state["scene"] != scene or state["transitioning"]) and waited < max_ms:
        sim.send("wait %d" % step_ms)
        waited += step_ms
        state = sim.dump()
    expect_scene(sim, state, scene)
    return state


def menu_to_battle(sim, state):
    """Main menu -> Campaign -> level selection -> Enter Area -> battle setup -> Play -> opening
    comic -> loading screen -> battle. Returns the first dump of the battle and the scenes seen."""
    seen = []
    state = tap_and_settle(sim, state, "Interface/CampaignButton.png")
    expect_scene(sim, state, "LevelSelection")
    seen.append(state["scene"])
    state = tap_and_settle(sim, state, "LevelSelectGraphics/EnterArea.png")
    expect_scene(sim, state, "BattleSetup")
    seen.append(state["scene"])
    state = tap_and_settle(sim, state, "LevelSelectGraphics/PlayButton.png")
    expect_scene(sim, state, "ComicPanel")
    seen.append(state["scene"])
    # The comic ignores touches for its first two seconds.
    sim.send("wait 1000", "tap 240 160", "frames 2")
    state = wait_for_scene(sim, "sceneLoad")
    seen.append(state["scene"])
    if not any(i["file"].startswith("Interface/Tip") for i in state["images"]):
        sim.fail("no tip on the loading screen")
    state = wait_for_scene(sim, "gameplay")
    seen.append(state["scene"])
    return state, seen


def wait_for_play(sim, max_ms=20000):
    """Waits out the opening pan of the battle; returns the first dump with play under way."""
    waited = 0
    state = sim.dump()
    while state["battle"] and state["battle"]["GameState"] != "Gameplay" and waited < max_ms:
        sim.send("wait 100")
        waited += 100
        state = sim.dump()
    if not state["battle"] or state["battle"]["GameState"] != "Gameplay":
        sim.fail("the battle never started play")
    return state


def centre(box):
    return ((box["x1"] + box["x2"]) / 2, (box["y1"] + box["y2"]) / 2)


def enemy_images(state):
    """Images of zombie parts on screen, in drawing order, as (file, box)."""
    return [i for i in state["images"] if i["file"].startswith("EnemyGraphics/")]


def part_box(state, enemy, part_name, taken):
    """The on-screen box of a zombie's part: the not yet claimed image of that kind's part nearest
    where the zombie stands (the harness lists images, not which zombie owns them)."""
    battle = state["battle"]
    world = battle["WorldGroup"]
    sx = enemy["x"] + world["x"]
    sy = enemy["y"] + world["y"]
    prefix = "EnemyGraphics/" + enemy["Name"]
    best, best_d = None, None
    for k, image in enumerate(enemy_images(state)):
        if k in taken or not image["file"].startswith(prefix) or not image["file"].endswith(part_name + ".png"):
            continue
        cx, cy = centre(image)
        # A part lies within the zombie's drawn size of its origin.
        reach = 260 * max(enemy["SetScale"], 0.1) + 20
        d = math.hypot(cx - sx, cy - sy)
        if d > reach:
            continue
        if best_d is None or d < best_d:
            best, best_d = (k, image), d
    return best


def pick_target(state):
    """Where a slash would land now: the front-most thing a slash can reach, or None.

    A slash meets objects front to back; a stunned zombie or a zombie's remains stop it, so
    behind one of those there is nothing to aim at until it clears."""
    battle = state["battle"]
    world = battle["WorldGroup"]
    taken = set()
    for enemy in reversed(state["enemies"]):
        kind = enemy.get("Type")
        if kind == "Body":
            return None
        if kind == "Mover":
            # A thrown crowbar: cut it out of the air.
            x, y = enemy["x"] + world["x"], enemy["y"] + world["y"]
            if 5 < x < 475 and PLAY_TOP < y < 318:
                return ("Mover", x, y, 6)
            continue
        if kind != "Enemy":
            continue
        if enemy.get("StunSlash"):
            return None
        if enemy["Life"] <= 0 or not enemy["HeadAttached"]:
            continue
        # A part whose own life is spent takes no more blows, though it may still show.
        alive = {p["Name"] for p in enemy["parts"] if p["Life"] > 0 and p["visible"]}
        for part in ("Head", "Body"):
            if part not in alive:
                continue
            found = part_box(state, enemy, part, taken)
            if not found:
                continue
            k, box = found
            taken.add(k)
            x, y = centre(box)
            if part == "Body":
                # Upper body: clear of the legs and usually of the arms' swing.
                y = box["y1"] + (box["y2"] - box["y1"]) * 0.3
            y = max(y, box["y1"] + 1)
            if 5 < x < 475 and PLAY_TOP < y < 318:
                return (part, x, y, max(3.0, (box["x2"] - box["x1"]) / 2))
    return None


class BattleStats:
    def __init__(self):
        self.swipes = 0
        self.waits = 0
        self.dumps = 0
        self.min_life = 100.0


def fight(sim, max_game_ms=240000, until=None):
    """Plays the battle now on screen until it ends (the result or game-over screen is up) or
    max_game_ms of game time have passed. Returns (last dump, stats)."""
    stats = BattleStats()
    state = sim.dump()
    start = state["clock_ms"]
    while True:
        stats.dumps += 1
        battle = state["battle"]
        if battle is None:
            return state, stats
        stats.min_life = min(stats.min_life, battle["PlayerLife"])
        if battle["BattleOver"] or battle["PlayerLife"] <= 0:
            return state, stats
        if until and until(state):
            return state, stats
        if state["clock_ms"] - start > max_game_ms:
            return state, stats
        target = pick_target(state) if battle["GameState"] == "Gameplay" else None
        tired = battle["WeaponUsageType"] == "Stamina" and (battle["Winded"] and battle["Stamina"] < 25)
        if target and not tired:
            _, x, y, half = target
            # Began just left of the target, one moved event on it: the move is what slashes.
            reach = min(half, 8.0)
            x1 = max(1.0, x - reach)
            sim.send("swipe %.2f %.2f %.2f %.2f 1" % (x1, y, x, y))
            stats.swipes += 1
        else:
            sim.send("frames %d" % IDLE_FRAMES)
            stats.waits += 1
        state = sim.dump()


def wait_for_continue(sim, max_ms=15000):
    """Waits for the result count-up to finish and the continue button to show; returns the dump."""
    waited = 0
    state = sim.dump()
    while sim.image(state, "HUDGraphics/continue.png") is None and waited < max_ms:
        sim.send("wait 100")
        waited += 100
        state = sim.dump()
    if sim.image(state, "HUDGraphics/continue.png") is None:
        sim.fail("no continue button after the count-up")
    return state
