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


CROWBAR_FILE = "PropGraphics/Crowbar.png"


def layer_images(state):
    """The images of zombie parts and thrown crowbars on screen, in drawing order."""
    return [i for i in state["images"] if i["file"].startswith("EnemyGraphics/") or i["file"] == CROWBAR_FILE]


def assign_images(state):
    """Pairs each object of the enemy layer with its images on screen.

    The harness lists images in drawing order, which is the layer's order, each zombie's visible
    parts one after another; images off screen are left out. So the stream is dealt out object by
    object, an image going to the current object while it is of that object's kind and lies within
    its drawn reach. Returns one list of images per object of `enemies`."""
    world = state["battle"]["WorldGroup"]
    stream = layer_images(state)
    j = 0
    owned = []
    for obj in state["enemies"]:
        mine = []
        kind = obj.get("Type")
        if kind == "Enemy":
            prefix, count = "EnemyGraphics/" + obj["Name"], sum(1 for p in obj["parts"] if p["visible"])
            scale = obj["SetScale"]
        elif kind == "Mover":
            prefix, count, scale = CROWBAR_FILE, 1, obj["SetScale"]
        else:
            owned.append(mine)
            continue
        sx, sy = obj["x"] + world["x"], obj["y"] + world["y"]
        reach = 260 * max(scale, 0.1) + 30
        while j < len(stream) and len(mine) < count and stream[j]["file"].startswith(prefix):
            cx, cy = centre(stream[j])
            if math.hypot(cx - sx, cy - sy) > reach:
                break
            mine.append(stream[j])
            j += 1
        owned.append(mine)
    return owned


def part_box(images, part_name):
    """The box of the named part among a zombie's images (every part image ends with its name)."""
    for image in images:
        if image["file"].endswith(part_name + ".png"):
            return image
    return None


def on_play_area(x, y):
    return 5 < x < 475 and PLAY_TOP < y < 318


def pick_target(state):
    """Where a slash would land now: the front-most thing a slash can reach, or None.

    A slash meets objects front to back; a stunned zombie or a zombie's remains stop it, so
    behind one of those there is nothing to aim at until it clears."""
    owned = assign_images(state)
    for enemy, images in reversed(list(zip(state["enemies"], owned))):
        kind = enemy.get("Type")
        if kind == "Body":
            return None
        if kind == "Mover":
            # A thrown crowbar: cut it out of the air.
            if images:
                x, y = centre(images[0])
                if on_play_area(x, y):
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
            box = part_box(images, part) if part in alive else None
            if box is None:
                continue
            x, y = centre(box)
            if part == "Body":
                # Upper body: clear of the legs and usually of the arms' swing.
                y = box["y1"] + (box["y2"] - box["y1"]) * 0.3
            if on_play_area(x, y):
                return (part, x, y, max(3.0, (box["x2"] - box["x1"]) / 2))
    return None


class BattleStats:
    def __init__(self):
        self.swipes = 0
        self.waits = 0
        self.dumps = 0
        self.min_life = 100.0


def fight(sim, max_game_ms=240000):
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
        if state["clock_ms"] - start > max_game_ms:
            return state, stats
        target = pick_target(state) if battle["GameState"] == "Gameplay" else None
        # A winded blade needs a quarter of the bar back before it cuts again.
        tired = battle["WeaponUsageType"] == "Stamina" and (
            battle["Stamina"] < 1 or (battle["Winded"] and battle["Stamina"] < 25))
        if target and not tired:
            _, x, y, half = target
            # Across the target from left to right; the first of the two moves lands on its
            # centre, and a move is what slashes.
            reach = min(half, 8.0, x - 1.0, 479.0 - x)
            sim.send("swipe %.2f %.2f %.2f %.2f 2" % (x - reach, y, x + reach, y))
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
