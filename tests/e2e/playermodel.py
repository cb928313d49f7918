"""A model of a new player for brackenmaw-sim, beside the scripted player in autoplayer.py.

Where the scripted player reads the zombies' records from each dump, this one knows only what the
screen shows: the images on it with their bounds (zombie parts, thrown crowbars, the HUD's bars)
and the result and game-over screens. It plays like a person with a finger:

- it reacts late: what it acts on is what it saw 200 to 300 ms before the finger moves;
- it swipes 2 to 4 times a second (a beat of 250 to 500 ms), each swipe a stroke of 60 to 120
  points over 3 to 5 ticks;
- it misses by a few points (a normal spread of 3 points on each axis);
- it slashes the zombie nearest the front line (the one whose feet are lowest on screen), and cuts
  a crowbar out of the air once it looms large;
- it rests when the stamina bar on the HUD is empty.

Run as a program it plays many battles and prints a table of wins per area:
    python3 tests/e2e/playermodel.py BUILD_DIR [--seeds 20] [--areas 1-5] [--weapon 1] [--level 1]
"""

import argparse
import math
import os
import random
import sys
from concurrent.futures import ProcessPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from simdriver import Sim  # noqa: E402

PLAY_TOP = 52  # the HUD strip ends here; nothing below it is out of a finger's reach
CROWBAR = "PropGraphics/Crowbar.png"
STAMINA_BAR = "HUDGraphics/HUDStaminaBar.png"
VICTORY = ("HUDGraphics/VictoryScreenBG.png", "HUDGraphics/continue.png")
DEFEAT = ("HUDGraphics/GameOverScreenBG.png", "HUDGraphics/Replay.png")
KINDS = ("Basic", "Stalker", "Tank", "Slasher", "Thrower")


def kind_of(image_file):
    name = image_file[len("EnemyGraphics/"):]
    for kind in KINDS:
        if name.startswith(kind):
            return kind
    return None


def zombies_on_screen(images):
    """Groups the zombie part images into figures as an eye would: the harness lists images in
    drawing order, so each figure's parts come one after another; a new figure starts where the
    kind changes, where a second body shows, or where a part lies far from the figure so far."""
    figures = []
    for image in images:
        if not image["file"].startswith("EnemyGraphics/"):
            continue
        kind = kind_of(image["file"])
        is_body = image["file"].endswith("Body.png")
        cx = (image["x1"] + image["x2"]) / 2
        current = figures[-1] if figures else None
        if (current is None or current["kind"] != kind or (is_body and current["body"])
                or abs(cx - current["cx"]) > 120):
            current = {"kind": kind, "parts": [], "body": None, "cx": cx}
            figures.append(current)
        current["parts"].append(image)
        if is_body:
            current["body"] = image
            current["cx"] = cx
    for figure in figures:
        figure["feet"] = max(p["y2"] for p in figure["parts"])
        figure["height"] = figure["feet"] - min(p["y1"] for p in figure["parts"])
    return figures


def aim_point(figure):
    """The upper body, where a slash lands on something whatever the arms are doing."""
    body = figure["body"]
    if body is None:
        part = max(figure["parts"], key=lambda p: (p["x2"] - p["x1"]) * (p["y2"] - p["y1"]))
        return (part["x1"] + part["x2"]) / 2, (part["y1"] + part["y2"]) / 2
    return (body["x1"] + body["x2"]) / 2, body["y1"] + (body["y2"] - body["y1"]) * 0.3


def reachable(x, y):
    return 4 < x < 476 and PLAY_TOP + 2 < y < 318


def choose(state):
    """What the player goes for in this view: ("crowbar"|"zombie", x, y) or None."""
    images = state["images"]
    crowbars = [i for i in images if i["file"] == CROWBAR]
    # A crowbar near enough to hurt soon is the first thing a player deals with.
    for bar in sorted(crowbars, key=lambda i: i["y2"] - i["y1"], reverse=True):
        if bar["y2"] - bar["y1"] > 70:
            x, y = (bar["x1"] + bar["x2"]) / 2, (bar["y1"] + bar["y2"]) / 2
            if reachable(x, y):
                return ("crowbar", x, y)
    figures = [f for f in zombies_on_screen(images) if f["height"] > 20]
    for figure in sorted(figures, key=lambda f: f["feet"], reverse=True):
        x, y = aim_point(figure)
        if reachable(x, y):
            return ("zombie", x, y)
    return None


def stamina_empty(state):
    for image in state["images"]:
        if image["file"] == STAMINA_BAR:
            return image["x2"] - image["x1"] < 170 * 0.05
    return False


def shows(state, files):
    return any(i["file"] in files for i in state["images"])


class Player:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.swipes = 0

    def reaction_ms(self):
        return self.rng.uniform(200, 300)

    def beat_ms(self):
        """From the start of one swipe to the next: 2 to 4 swipes a second."""
        return self.rng.uniform(250, 500)

    def stroke(self, x, y):
        """A swipe through (x, y) with the player's aim error: its two ends and its move count."""
        x += self.rng.gauss(0, 3)
        y += self.rng.gauss(0, 3)
        length = self.rng.uniform(60, 120)
        angle = self.rng.uniform(-0.5, 0.5) + (math.pi if self.rng.random() < 0.5 else 0)
        dx, dy = math.cos(angle) * length / 2, math.sin(angle) * length / 2

        def clamp(v, lo, hi):
            return max(lo, min(hi, v))

        return (clamp(x - dx, 1, 479), clamp(y - dy, PLAY_TOP + 1, 319), clamp(x + dx, 1, 479),
                clamp(y + dy, PLAY_TOP + 1, 319), self.rng.choice((3, 4, 4, 5)))


LOOK_FRAMES = 2  # how often the model takes in the screen (every 2 ticks, 67 ms)


def play_battle(sim, player, max_game_ms=300000):
    """Fights the battle now on screen until the result or the game-over screen shows.
    Returns "won", "lost" or "timeout".

    The player sees the screen every few ticks and keeps what it saw; when the beat comes for a
    swipe, it acts on the view it had one reaction time ago, as the eye and hand lag the screen."""
    state = sim.dump()
    start = state["clock_ms"]
    seen = [state]
    next_swipe = state["clock_ms"] + player.beat_ms()
    while True:
        now = state["clock_ms"]
        if shows(state, VICTORY):
            return "won"
        if shows(state, DEFEAT):
            return "lost"
        if now - start > max_game_ms:
            return "timeout"
        if now >= next_swipe:
            lag = now - player.reaction_ms()
            view = seen[0]
            for earlier in seen:
                if earlier["clock_ms"] <= lag:
                    view = earlier
            target = choose(view) if not stamina_empty(view) else None
            if target is not None:
                _, x, y = target
                x1, y1, x2, y2, moves = player.stroke(x, y)
                sim.send("swipe %.1f %.1f %.1f %.1f %d" % (x1, y1, x2, y2, moves))
                player.swipes += 1
                next_swipe = now + player.beat_ms()
            else:
                next_swipe = now + 100
        else:
            sim.send("frames %d" % LOOK_FRAMES)
        state = sim.dump()
        seen.append(state)
        # Only the last second of views can matter.
        while len(seen) > 2 and seen[1]["clock_ms"] < state["clock_ms"] - 1000:
            seen.pop(0)


def start_battle(sim, area, difficulty, weapon, level=1):
    """Into a battle as the menus would leave it: area, difficulty and weapon (at a level) chosen."""
    sim.send("wait 5600", "set SelectedLevel %d" % area, "set Difficulty %d" % difficulty)
    sim.send("set WeaponsLevelArray %d %d" % (weapon, level), "set SelectedWeapon %d" % weapon, "goto gameplay")


def one_battle(args):
    build, area, seed, difficulty, weapon, level = args
    # The game's random numbers are seeded from the wall clock: one start time per seed.
    clock = "%02d:%02d:%02d" % (8 + seed // 60, seed % 60, (seed * 7) % 60)
    sim = Sim(build, "--date", "2026-12-23", "--time", clock, log_to_file=True)
    start_battle(sim, area, difficulty, weapon, level)
    player = Player(seed * 1000 + area)
    result = play_battle(sim, player)
    state = sim.dump()
    sim.finish()
    return area, seed, result, player.swipes, state["clock_ms"]


def parse_range(text):
    if "-" in text:
        a, b = text.split("-")
        return list(range(int(a), int(b) + 1))
    return [int(t) for t in text.split(",")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--areas", default="1-5")
    parser.add_argument("--difficulty", type=int, default=1)
    parser.add_argument("--weapon", type=int, default=1, help="1 knife .. 7 rifle")
    parser.add_argument("--level", type=int, default=1, help="the weapon's level")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    a = parser.parse_args()
    areas = parse_range(a.areas)
    work = [(a.build, area, seed, a.difficulty, a.weapon, a.level) for area in areas for seed in range(1, a.seeds + 1)]
    results = {}
    with ProcessPoolExecutor(max_workers=a.jobs) as pool:
        for area, seed, result, swipes, ms in pool.map(one_battle, work):
            results.setdefault(area, []).append((seed, result, swipes, ms))
            print("area %d seed %2d: %-7s %4d swipes %6.1f s" % (area, seed, result, swipes, ms / 1000.0),
                  file=sys.stderr, flush=True)
    print("| area | won | lost | timeout | win rate |")
    print("|---|---|---|---|---|")
    for area in areas:
        rows = results.get(area, [])
        won = sum(1 for r in rows if r[1] == "won")
        lost = sum(1 for r in rows if r[1] == "lost")
        timeout = sum(1 for r in rows if r[1] == "timeout")
        print("| %d | %d | %d | %d | %d %% |" % (area, won, lost, timeout, round(100.0 * won / max(1, len(rows)))))


if __name__ == "__main__":
    main()
